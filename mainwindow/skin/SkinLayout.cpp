/*
 * Reads a skin's layout file into a SkinLayout, starting from the struct's own defaults. The
 * design size is read and held first, because Reader measures how far panels and bars may reach in
 * multiples of it. Every later section then goes through the same Reader, which logs unreadable
 * numbers, colours and fonts and keeps their defaults. The queue's rectangle is stored as read and
 * fitted into the design area only when QueueDesign is called.
 */
#include "mainwindow/skin/SkinLayout.h"

#include <algorithm>

#include "platform/ini/IniDocument.h"
#include "platform/log/Log.h"

namespace {

void logBad(const QString& section, const QString& key, const QString& what, const QString& text) {
  Log::error(QStringLiteral("LoadAndSetupPositions: [") + section + QStringLiteral("] ") + key +
             QStringLiteral(": unreadable ") + what + QStringLiteral(" <") + text +
             QStringLiteral(">, default kept"));
}

// value held to low..high, one log line when it was not.
int clampLogged(const QString& section, const QString& key, int value, int low, int high) {
  // std::clamp requires low <= high; the callers meet this as long as the reach is not negative.
  const int held = std::clamp(value, low, high);
  if (held != value) {
    Log::error(QStringLiteral("LoadAndSetupPositions: [%1] %2 %3 is beyond what a screen shows, %4 used")
                   .arg(section, key)
                   .arg(value)
                   .arg(held));
  }
  return held;
}

// Typed access to the document. A missing key gives the default silently, while one that is
// present but unreadable gives the default and a log line.
class Reader {
 public:
  explicit Reader(const IniDocument& ini) : ini_(ini) {}

  // The design size the reach of panels and bars is measured in.
  void SetDesign(int width, int height) {
    // Has to run before bounds, positions or bars are read; until then the reach is that of a 1024
    // x 768 design.
    reachX_ = SkinLayout::kPanelReach * width;
    reachY_ = SkinLayout::kPanelReach * height;
  }

  int Int(const QString& section, const QString& key, int def) const {
    if (!ini_.hasKey(section, key)) return def;
    const QString text = ini_.readString(section, key, QString()).trimmed();
    bool ok = false;
    // The whole text must be a decimal number that fits an int: "12px", an empty value or an
    // overflowing one is logged and gives def.
    const int value = text.toInt(&ok);
    if (!ok) {
      logBad(section, key, QStringLiteral("number"), text);
      return def;
    }
    return value;
  }

  QString Text(const QString& section, const QString& key, const QString& def) const {
    return ini_.readString(section, key, def);
  }

  TColor Color(const QString& section, const QString& key, TColor def) const {
    if (!ini_.hasKey(section, key)) return def;
    const QString text = ini_.readString(section, key, QString()).trimmed();
    const std::optional<TColor> color = StringToColor(text);
    if (!color) {
      logBad(section, key, QStringLiteral("colour"), text);
      return def;
    }
    return *color;
  }

  TFontSpec Font(const QString& section, const QString& key, const TFontSpec& def) const {
    if (!ini_.hasKey(section, key)) return def;
    const QString text = ini_.readString(section, key, QString());
    const std::optional<TFontSpec> font = ParseFontSpec(text);
    if (!font) {
      logBad(section, key, QStringLiteral("font"), text);
      return def;
    }
    return *font;
  }

  // Top, Left, Width, Height of section into bounds (Left, Top, Width, Height).
  QRect Bounds(const QString& section, const QRect& def) const {
    // Defaults pass through the clamp as well, so with a small design even a built-in value can be
    // held and logged.
    const int top = Position(section, QStringLiteral("Top"), def.top(), reachY_);
    const int left = Position(section, QStringLiteral("Left"), def.left(), reachX_);
    // Sizes stop at 0 where positions may be negative: a Width of -5 becomes 0.
    const int width = clampLogged(section, QStringLiteral("Width"),
                                  Int(section, QStringLiteral("Width"), def.width()), 0, reachX_);
    const int height = clampLogged(section, QStringLiteral("Height"),
                                   Int(section, QStringLiteral("Height"), def.height()), 0, reachY_);
    return QRect(left, top, width, height);
  }

  // The key is prefix plus colour name, as in "StartRed". Each component falls back alone, so a
  // section with only "StartRed" keeps the default green and blue.
  QColor Rgb(const QString& section, const QString& prefix, const QColor& def) const {
    return QColor(Int(section, prefix + QStringLiteral("Red"), def.red()),
                  Int(section, prefix + QStringLiteral("Green"), def.green()),
                  Int(section, prefix + QStringLiteral("Blue"), def.blue()));
  }

  SkinLayout::Bar ReadBar(const QString& section, const QString& placement, int position) const {
    SkinLayout::Bar bar;
    // The text is kept beside the code because PlacementFromText turns every unknown word into
    // Keep, after which the code no longer tells what the skin wrote.
    bar.placementText = Text(section, QStringLiteral("Placement"), placement);
    bar.placement = PlacementFromText(bar.placementText);
    // Held by the larger of the two reaches whichever side the bar is on; for 1024 x 768 that is
    // the width's.
    bar.position = Position(section, QStringLiteral("Position"), position, std::max(reachX_, reachY_));
    // Only a bar with placement None takes free coordinates; for the others these keys are not
    // read and the Bar defaults stay.
    if (bar.placement == BarPlacement::None) {
      bar.top = Position(section, QStringLiteral("Top"), 150, reachY_);
      bar.left = Position(section, QStringLiteral("Left"), 150, reachX_);
    }
    return bar;
  }

 private:
  int Position(const QString& section, const QString& key, int def, int reach) const {
    return clampLogged(section, key, Int(section, key, def), -reach, reach);
  }

  // A reference, so the document must outlive the Reader; Read keeps its Reader local to the call.
  const IniDocument& ini_;
  int reachX_ = SkinLayout::kPanelReach * 1024;
  int reachY_ = SkinLayout::kPanelReach * 768;
};

// Holds a colour component to 0..255 without logging: 300 becomes 255.
int component(int value) { return qBound(0, value, 255); }

}  // namespace

SkinLayout SkinLayout::Read(const IniDocument& ini) {
  Reader in(ini);
  SkinLayout layout;
  const QString general = QStringLiteral("General");
  layout.skinWidth = in.Int(general, QStringLiteral("SkinWidth"), 1024);
  layout.skinHeight = in.Int(general, QStringLiteral("SkinHeight"), 768);
  // Done before the limits below, so that a side of 0 becomes the usual default and isn't held to
  // the design minimum. Each side is mended alone: 0 x 600 goes on as 1024 x 600.
  if (layout.skinWidth < 1 || layout.skinHeight < 1) {
    Log::error(
        QStringLiteral("LoadAndSetupPositions: [General] SkinWidth/SkinHeight below 1, using 1024 x 768"));
    if (layout.skinWidth < 1) layout.skinWidth = 1024;
    if (layout.skinHeight < 1) layout.skinHeight = 768;
  }
  layout.skinWidth =
      clampLogged(general, QStringLiteral("SkinWidth"), layout.skinWidth, kMinDesignWidth, kMaxDesignSide);
  layout.skinHeight =
      clampLogged(general, QStringLiteral("SkinHeight"), layout.skinHeight, kMinDesignHeight, kMaxDesignSide);
  // Uses the held sizes, and comes before the first Bounds or ReadBar call, which depend on the
  // reach set here.
  in.SetDesign(layout.skinWidth, layout.skinHeight);
  layout.backgroundAlpha = in.Int(general, QStringLiteral("Background alpha"), 150);
  layout.backgroundRed = in.Int(general, QStringLiteral("Background red"), 0);
  layout.backgroundGreen = in.Int(general, QStringLiteral("Background green"), 0);
  layout.backgroundBlue = in.Int(general, QStringLiteral("Background blue"), 0);

  const QString spectrum = QStringLiteral("Spectrum");
  // The field's initial value is passed as its own default, so keys the skin leaves out change
  // nothing as long as it is within reach; the other panels work the same way.
  layout.spectrum = in.Bounds(spectrum, layout.spectrum);
  layout.spectrumStart = in.Rgb(spectrum, QStringLiteral("Start"), layout.spectrumStart);
  layout.spectrumMiddle = in.Rgb(spectrum, QStringLiteral("Middle"), layout.spectrumMiddle);
  layout.spectrumStop = in.Rgb(spectrum, QStringLiteral("Stop"), layout.spectrumStop);
  layout.spectrumAlpha = component(in.Int(spectrum, QStringLiteral("Alpha"), 255));

  layout.iconBar = in.ReadBar(QStringLiteral("Icon Bar"), QStringLiteral("Left"), 0);
  // The default of -20 is valid because positions are held on both sides of zero.
  layout.exitBar = in.ReadBar(QStringLiteral("Exit Icon Bar"), QStringLiteral("Top"), -20);

  const QString small = QStringLiteral("Small Cover Panel");
  layout.largeCover = in.Bounds(QStringLiteral("Large Cover Panel"), layout.largeCover);
  layout.smallCover = in.Bounds(small, layout.smallCover);
  layout.nowPlayingBackground = in.Color(small, QStringLiteral("Now playing background"), 0x00444444);
  // Dereferenced without a check, so this literal must remain readable to ParseFontSpec. It then
  // serves as the default for the skin's own font.
  layout.nowPlayingFont = *ParseFontSpec(QStringLiteral("Tahoma, -11, fsBold, 0x004080FF"));
  layout.nowPlayingFont = in.Font(small, QStringLiteral("Now playing font"), layout.nowPlayingFont);
  layout.coverBorderColor = in.Color(QStringLiteral("Covers"), QStringLiteral("Border color"), 0);

  const QString radio = QStringLiteral("Radio Panel");
  layout.radioPanel = in.Bounds(radio, layout.radioPanel);
  layout.radioBackground = in.Color(radio, QStringLiteral("Background color"), 0x00888888);
  layout.videoPanel = in.Bounds(QStringLiteral("Video Panel"), layout.videoPanel);
  layout.songPositionSlider = in.Bounds(QStringLiteral("Song Position Slider"), layout.songPositionSlider);
  layout.songsPanel = in.Bounds(QStringLiteral("Songs Panel"), layout.songsPanel);
  layout.libraryPanel = in.Bounds(QStringLiteral("Library Panel"), layout.libraryPanel);
  layout.queuePanel = in.Bounds(QStringLiteral("Scrolling Queue Panel"), layout.queuePanel);
  return layout;
}

// queuePanel itself stays unfitted, so code that needs the queue inside the design must call this.
// In a 768 high design, top 600 with height 300 comes out as top 468, bottom 768.
DesignRect SkinLayout::QueueDesign() const {
  return ClampToDesign(DesignFromBounds(queuePanel), skinWidth, skinHeight);
}
