// The skin's fonts, or the operator's copy of them, onto the lists, the
// station trees and the settings dialog's previews.

#include <QFile>
#include <QFileInfo>
#include <QTreeWidget>
#include <cmath>

#include "core/FileSizeCaps.h"
#include "core/ProcessValues.h"
#include "core/SkinFonts.h"
#include "core/TQuivFactory.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/TScreenSaverForm.h"
#include "mainwindow/skin/SkinArchives.h"
#include "mainwindow/skin/SkinPassword.h"
#include "mainwindow/skin/StationTreeLook.h"
#include "mainwindow/skin/WindowSkin.h"
#include "platform/files/SavedFile.h"
#include "platform/ini/IniDocument.h"
#include "platform/log/Log.h"
#include "settings/ColorsAndFontsPage.h"
#include "settings/SkinFontLists.h"
#include "settings/TSettingsForm.h"
#include "ui_TMainForm.h"

// Brings one font file from the skin archive to the screen: the member for the current window mode
// is extracted to the data folder, loaded, applied, and deleted again. A skin without that member,
// or a failed extraction or load, returns before ApplyFonts(), so the fonts in use stay as they
// are.
void WindowSkin::LoadAndSetupFonts() {
  const QString base = form_.IsWindowed() ? QStringLiteral("FontsWindowed") : QStringLiteral("Fonts");
  const QString member = base + QStringLiteral(".ini");
  ZipArchive& skin = archives_.Skin();
  const int index = skin.FindFileName(member);
  if (index < 0) return;
  // The password is set on the archive rather than passed with the extraction, so both branches
  // set it before ExtractIndex() runs.
  if (skin.IsEncrypted(index)) {
    Log::message(QStringLiteral("LoadAndSetupPositions: file=<") + member + QStringLiteral("> is encrypted"));
    skin.SetPassword(SkinPassword());
  } else {
    skin.SetPassword(QByteArray());
  }
  QString why;
  const std::optional<QByteArray> bytes = skin.ExtractIndex(index, &why, FileSizeCaps::kFontFile);
  const QString extracted = DATADIR + QLatin1Char('/') + member;
  // Without bytes, Save() is not called and why still holds the extraction's reason; only a failed
  // save has its text rebuilt with the file path.
  const bool saved = bytes && SavedFile::Save(extracted, *bytes, &why);
  if (!saved) {
    if (bytes) why = SavedFile::FailureText(extracted, why);
    Log::error(QStringLiteral("LoadAndSetupFonts: ") + member + QStringLiteral(" not extracted ") + why);
    return;
  }

  // The operator's own font file for this skin comes first; one that cannot
  // be read is left as it is and the skin's fonts are used.
  const QString userFile =
      SkinFonts::UserFilePath(form_.IsWindowed(), QFileInfo(archives_.SkinPath()).completeBaseName());
  IniDocument ini;
  bool loaded = false;
  if (QFileInfo::exists(userFile)) {
    loaded = ini.load(userFile, FileSizeCaps::kFontFile);
    if (!loaded) {
      Log::error(QStringLiteral("LoadAndSetupFonts: ") + ini.loadRefusal() +
                 QStringLiteral(", the skin's fonts are used"));
    }
  }
  // A loaded operator's file ends the test early, so the extracted one is read only as the
  // fallback, into the same ini.
  if (!loaded && !ini.load(extracted, FileSizeCaps::kFontFile)) {
    Log::error(QStringLiteral("LoadAndSetupFonts: ") + ini.loadRefusal());
    QFile::remove(extracted);
    return;
  }

  const SkinFonts fonts = SkinFonts::Read(ini, CurrentFonts());
  ApplyFonts(fonts);
  // The settings dialog's previews show what the window shows.
  settings_.ColorsAndFonts().ShowFonts(fonts);

  QFile::remove(extracted);
}

// The station tree's font is handed in from radioFont_, the value ApplyFonts() last stored.
SkinFonts WindowSkin::CurrentFonts() const {
  return SkinFontLists(ui_.QuivLibraryControl, ui_.QuivSongControl, ui_.Queue, ui_.radioTreeView)
      .Current(radioFont_);
}

// The order matters: ApplyStationTreeLook() reads radioFont_ and measures the library list's text,
// so both must have their new fonts before it runs.
void WindowSkin::ApplyFonts(const SkinFonts& fonts) {
  radioFont_ = fonts[SkinFonts::RadioFont];
  SkinFontLists(ui_.QuivLibraryControl, ui_.QuivSongControl, ui_.Queue, ui_.radioTreeView).Apply(fonts);
  ApplyStationTreeLook();
  // The screensaver's queue stands in for the window's.
  SkinFontLists(nullptr, nullptr, GetFactory()->GetScreenSaverForm()->Queue(), nullptr).Apply(fonts);
}

// Rounds up, so a text height of 14.2 pixels gives 15 and the result is never below what is drawn.
int WindowSkin::ListTextPixels() const {
  const TQuivLibraryControl& list = *ui_.QuivLibraryControl;
  return int(std::ceil(list.PixelSizeOf(list.ConvertTFont(list.ListFont(TListFont::Font)))));
}

// Depends on radioFont_, radioBackground_ and the library list's font and scale, so it has to be
// called again after a change to one of them.
void WindowSkin::ApplyStationTreeLook() {
  StationTreeLook::Apply(*ui_.radioTreeView, radioFont_, ListTextPixels(), ColorToQColor(radioBackground_));
}

// The library list speaks for the others, as LoadAndSetupPositions() gives all three lists the
// same factors.
float WindowSkin::ZoomFactor() const { return ui_.QuivLibraryControl->ScaleFactorY(); }
