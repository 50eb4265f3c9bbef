#pragma once
// The settings dialog built over a program folder holding two skins ("Retro"
// and "The Qorvane"), the skin of the window mode configured, and the
// "Colors and Fonts" page's pickers and main window answered by doubles.

#include <gtest/gtest.h>

#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <map>
#include <memory>
#include <string>

#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"
#include "platform/log/Log.h"
#include "playback/TMyQueue.h"
#include "settings/ColorsAndFontsPage.h"
#include "settings/TSettingsForm.h"
#include "tests/settings/FakeColorsAndFontsTargets.h"
#include "tests/settings/FakeFontColorChooser.h"
#include "tests/settings/FakeOptionTargets.h"
#include "tests/support/TestEnvironment.h"

// Every font of the main window its own, so a font tells where it came from.
inline SkinFonts mainWindowFonts() {
  SkinFonts fonts;
  for (int i = 0; i < SkinFonts::KeyCount; ++i)
    fonts.fonts[size_t(i)] = TFontSpec{QStringLiteral("Main%1").arg(i), -10 - i, 0, TColor(0x010101 * i)};
  return fonts;
}

// skinKey: the settings key the configured skin is written under; empty for
// the one of the window mode. An empty configuredSkin writes none.
struct ColorsPageRig {
  explicit ColorsPageRig(bool windowed = true, const QString& skinKey = QString(),
                         const QString& configuredSkin = QStringLiteral("Retro.zip")) {
    FirstRun = false;
    APPDIR = programDir.path();
    QDir().mkpath(APPDIR + QStringLiteral("/skins"));
    for (const char* skin : {"Retro.zip", "The Qorvane.zip"})
      writeFileBytes(APPDIR + QStringLiteral("/skins/") + QString::fromLatin1(skin), "");
    CommandLineArgs = windowed ? QStringLiteral("windowed") : QString();
    const QString key = !skinKey.isEmpty() ? skinKey
                        : windowed         ? QStringLiteral("Windowed Skin")
                                           : QStringLiteral("Skin");
    if (!configuredSkin.isEmpty())
      TPropertyStorage::WriteString(QStringLiteral("TMainForm"), key, configuredSkin);
    SettingsFormServices services;
    services.fontColorChooser = &chooser;
    form = std::make_unique<TSettingsForm>(nullptr, std::move(services));
    form->PostInit();
    targets.windowed = windowed;
    targets.fonts = mainWindowFonts();
    form->SetColorsAndFontsTargets(&targets);
    form->SetOptionTargets(&options);
    page().CopyFontsFromMain();
    Log::memory().clear();
  }
  ~ColorsPageRig() {
    form->SetColorsAndFontsTargets(nullptr);
    form->SetOptionTargets(nullptr);
    form.reset();
  }

  ColorsAndFontsPage& page() { return form->ColorsAndFonts(); }
  template <class T>
  T* control(const char* name) const {
    T* found = form->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  void click(const char* button) { control<QPushButton>(button)->click(); }
  void select(int element) { control<QListWidget>("colorAndFontsListBox")->setCurrentRow(element); }
  QString dataFile(const QString& name) const { return DATADIR + QLatin1Char('/') + name; }

  // Which preview the page shows; "" when none or more than one.
  QString shownPreview() const {
    QStringList shown;
    if (!form->PreviewLibrary()->isHidden()) shown << QStringLiteral("library");
    if (!form->PreviewSongs()->isHidden()) shown << QStringLiteral("songs");
    if (!form->PreviewQueue()->isHidden()) shown << QStringLiteral("queue");
    if (!form->StationTree()->isHidden()) shown << QStringLiteral("tree");
    return shown.size() == 1 ? shown.front() : QString();
  }

  // Every font the previews show, by list and font.
  std::map<std::string, TFontSpec> previewFonts() {
    std::map<std::string, TFontSpec> fonts;
    const std::pair<const char*, TQuivListControl*> lists[] = {{"library", form->PreviewLibrary()},
                                                               {"songs", form->PreviewSongs()},
                                                               {"queue", form->PreviewQueue()}};
    for (const auto& [name, list] : lists) {
      for (int i = 0; i < kListFontCount; ++i)
        fonts[std::string(name) + " " + std::to_string(i)] = list->ListFont(TListFont(i));
    }
    fonts["library AZ"] = form->PreviewLibrary()->AZFont();
    fonts["library AZHot"] = form->PreviewLibrary()->AZHotFont();
    fonts["tree"] = page().TreeFont();
    return fonts;
  }

  ScopedProcessValues processValues;
  ScopedSettings settings;
  QTemporaryDir programDir;
  FakeFontColorChooser chooser;
  FakeColorsAndFontsTargets targets;
  FakeOptionTargets options;
  std::unique_ptr<TSettingsForm> form;
};
