// The skin's fonts, or the operator's copy of them, onto the lists, the
// station trees and the settings dialog's previews.

#include <QFile>
#include <QFileInfo>
#include <QTreeWidget>

#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "core/FileSizeCaps.h"
#include "core/ProcessValues.h"
#include "core/SkinFonts.h"
#include "core/TQuivFactory.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/TScreenSaverForm.h"
#include "mainwindow/skin/SkinArchives.h"
#include "mainwindow/skin/SkinPassword.h"
#include "mainwindow/skin/WindowSkin.h"
#include "platform/files/SavedFile.h"
#include "platform/ini/IniDocument.h"
#include "platform/log/Log.h"
#include "playback/TMyQueue.h"
#include "settings/TSettingsForm.h"
#include "ui_TMainForm.h"

namespace {

// The library list's own font keys and the font each one sets.
const std::pair<SkinFonts::Key, TListFont> kLibraryFontKeys[] = {
    {SkinFonts::CategoryFont, TListFont::CategoryFont},
    {SkinFonts::CategoryShadowFont, TListFont::CategoryShadowFont},
    {SkinFonts::Font, TListFont::Font},
    {SkinFonts::ShadowFont, TListFont::ShadowFont},
    {SkinFonts::ExpandedFont, TListFont::ExpandedFont},
    {SkinFonts::ExpandedShadowFont, TListFont::ExpandedShadowFont},
    {SkinFonts::SubItemFont, TListFont::SubFont},
    {SkinFonts::SubItemShadowFont, TListFont::SubShadowFont},
    {SkinFonts::CountFont, TListFont::CountFont}};

void setLibraryFonts(TQuivLibraryControl& library, const SkinFonts& fonts) {
  for (const auto& [key, which] : kLibraryFontKeys) library.SetListFont(which, fonts[key]);
  library.SetAZFont(fonts[SkinFonts::AZBarFont]);
  library.SetAZHotFont(fonts[SkinFonts::AZBarHotFont]);
}

// The song list and the queue share the library's sub-item and category fonts.
void setSharedFonts(TQuivListControl& list, const SkinFonts& fonts) {
  list.SetSubFont(fonts[SkinFonts::SubItemFont]);
  list.SetSubShadowFont(fonts[SkinFonts::SubItemShadowFont]);
  list.SetCategoryFont(fonts[SkinFonts::CategoryFont]);
  list.SetCategoryShadowFont(fonts[SkinFonts::CategoryShadowFont]);
}

void setSongFonts(TQuivSongControl& songs, const SkinFonts& fonts) {
  songs.SetFont(fonts[SkinFonts::SongsFont]);
  songs.SetShadowFont(fonts[SkinFonts::SongsShadowFont]);
  setSharedFonts(songs, fonts);
}

void setQueueFonts(TMyQueue& queue, const SkinFonts& fonts) {
  queue.SetFont(fonts[SkinFonts::QueueFont]);
  queue.SetShadowFont(fonts[SkinFonts::QueueShadowFont]);
  setSharedFonts(queue, fonts);
}

}  // namespace

void WindowSkin::LoadAndSetupFonts() {
  const QString base = form_.windowed_ ? QStringLiteral("FontsWindowed") : QStringLiteral("Fonts");
  const QString member = base + QStringLiteral(".ini");
  ZipArchive& skin = archives_.Skin();
  const int index = skin.FindFileName(member);
  if (index < 0) return;
  if (skin.IsEncrypted(index)) {
    Log::message(QStringLiteral("LoadAndSetupPositions: file=<") + member + QStringLiteral("> is encrypted"));
    skin.SetPassword(SkinPassword());
  } else {
    skin.SetPassword(QByteArray());
  }
  QString why;
  const std::optional<QByteArray> bytes = skin.ExtractIndex(index, &why, FileSizeCaps::kFontFile);
  const QString extracted = DATADIR + QLatin1Char('/') + member;
  const bool saved = bytes && SavedFile::Save(extracted, *bytes, &why);
  if (!saved) {
    if (bytes) why = SavedFile::FailureText(extracted, why);
    Log::error(QStringLiteral("LoadAndSetupFonts: ") + member + QStringLiteral(" not extracted ") + why);
    return;
  }

  // The operator's own font file for this skin comes first; one that cannot
  // be read is left as it is and the skin's fonts are used.
  const QString userFile =
      SkinFonts::UserFilePath(form_.windowed_, QFileInfo(archives_.SkinPath()).completeBaseName());
  IniDocument ini;
  bool loaded = false;
  if (QFileInfo::exists(userFile)) {
    loaded = ini.load(userFile, FileSizeCaps::kFontFile);
    if (!loaded) {
      Log::error(QStringLiteral("LoadAndSetupFonts: ") + ini.loadRefusal() +
                 QStringLiteral(", the skin's fonts are used"));
    }
  }
  if (!loaded && !ini.load(extracted, FileSizeCaps::kFontFile)) {
    Log::error(QStringLiteral("LoadAndSetupFonts: ") + ini.loadRefusal());
    QFile::remove(extracted);
    return;
  }

  TQuivLibraryControl* library = ui_.QuivLibraryControl;
  TQuivSongControl* songs = ui_.QuivSongControl;
  TMyQueue* queue = ui_.Queue;
  SkinFonts current;
  for (const auto& [key, which] : kLibraryFontKeys) current[key] = library->ListFont(which);
  current[SkinFonts::AZBarFont] = library->AZFont();
  current[SkinFonts::AZBarHotFont] = library->AZHotFont();
  current[SkinFonts::SongsFont] = songs->ListFont(TListFont::Font);
  current[SkinFonts::SongsShadowFont] = songs->ListFont(TListFont::ShadowFont);
  current[SkinFonts::RadioFont] = radioFont_;
  current[SkinFonts::QueueFont] = queue->ListFont(TListFont::Font);
  current[SkinFonts::QueueShadowFont] = queue->ListFont(TListFont::ShadowFont);
  const SkinFonts fonts = SkinFonts::Read(ini, current);

  setLibraryFonts(*library, fonts);
  setSongFonts(*songs, fonts);
  setQueueFonts(*queue, fonts);
  radioFont_ = fonts[SkinFonts::RadioFont];
  ui_.radioTreeView->setFont(radioFont_.ToQFont());
  // The settings dialog's previews show what the window shows.
  TSettingsForm* settings = GetFactory()->GetSettingsForm();
  setLibraryFonts(*settings->PreviewLibrary(), fonts);
  setSongFonts(*settings->PreviewSongs(), fonts);
  setQueueFonts(*settings->PreviewQueue(), fonts);
  setQueueFonts(*GetFactory()->GetScreenSaverForm()->Queue(), fonts);
  settings->StationTree()->setFont(radioFont_.ToQFont());

  QFile::remove(extracted);
}
