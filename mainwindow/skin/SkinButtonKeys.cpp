/*
 * Turns the numbered keys of a layout's button section into a list of SkinButtonKeys, in number
 * order. Small lambdas build each key from the button's prefix and a suffix, so button 3 reads
 * "Button3Top", "Button3Left" and so on. Values out of range are replaced and logged, and the
 * button stays in the list.
 */
#include "mainwindow/skin/SkinButtonKeys.h"

#include <algorithm>

#include "mainwindow/skin/SkinLayout.h"
#include "platform/ini/IniDocument.h"
#include "platform/log/Log.h"
#include "platform/zip/ZipArchive.h"

namespace {

const QString kButtonsSection = QStringLiteral("Buttons");
const QString kDefaultImage = QStringLiteral("Icons/64x64/Help.png");

}  // namespace

QList<SkinButtonKeys> SkinButtonKeys::Read(const IniDocument& layout, QSize design) {
  // A missing, zero or negative count gives an empty list, since the loop starts at 1.
  int count = layout.readInteger(kButtonsSection, QStringLiteral("ButtonCount"), 0);
  if (count > kMaxButtons) {
    Log::error(QStringLiteral("LoadAndSetupPositions: [Buttons] ButtonCount %1 is more than %2, reading %2")
                   .arg(count)
                   .arg(kMaxButtons));
    count = kMaxButtons;
  }
  QList<SkinButtonKeys> buttons;
  for (int i = 1; i <= count; ++i) {
    const QString prefix = QStringLiteral("Button") + QString::number(i);
    auto text = [&](const char* suffix, const QString& def) {
      return layout.readString(kButtonsSection, prefix + QLatin1String(suffix), def);
    };
    auto number = [&](const char* suffix, int def) {
      return layout.readInteger(kButtonsSection, prefix + QLatin1String(suffix), def);
    };
    // Each of the four faces falls back to the help icon by itself: a missing "ImageOver" does not
    // reuse "Image".
    auto picture = [&](const char* suffix) { return ZipArchive::NormalPath(text(suffix, kDefaultImage)); };
    SkinButtonKeys button;
    button.function = text("Function", QString());
    auto position = [&](const char* suffix, int reach) {
      const int value = number(suffix, 0);
      // Negative positions are allowed down to -reach. std::clamp needs -reach <= reach, so design
      // must not have a negative side.
      const int held = std::clamp(value, -reach, reach);
      if (held != value) {
        Log::error(
            QStringLiteral("LoadAndSetupPositions: [Buttons] %1%2 %3 is beyond what a screen shows, %4 used")
                .arg(prefix, QLatin1String(suffix))
                .arg(value)
                .arg(held));
      }
      return held;
    };
    button.top = position("Top", SkinLayout::kPanelReach * design.height());
    button.left = position("Left", SkinLayout::kPanelReach * design.width());
    button.image = picture("Image");
    button.imageOver = picture("ImageOver");
    button.imagePressed = picture("ImagePressed");
    button.imageDisabled = picture("ImageDisabled");
    button.caption = text("Caption", QString());
    button.hint = text("Hint", QString());
    button.fontSize = number("FontSize", 10);
    // Unlike a position, a bad size is not moved to the nearest limit: 250 becomes 10, not 200.
    if (button.fontSize < kMinFontSize || button.fontSize > kMaxFontSize) {
      Log::error(QStringLiteral("LoadAndSetupPositions: [Buttons] %1FontSize %2 outside %3..%4, using 10")
                     .arg(prefix)
                     .arg(button.fontSize)
                     .arg(kMinFontSize)
                     .arg(kMaxFontSize));
      button.fontSize = 10;
    }
    buttons << button;
  }
  return buttons;
}
