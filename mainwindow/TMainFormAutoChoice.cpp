// The main window's side of the player's own song choice: the choice's hooks into the queue,
// the library, the playlist manager and the window, and the commands it answers.

#include <QCoreApplication>
#include <QFile>
#include <QMenu>

#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivListItem.h"
#include "controls/TQuivSongControl.h"
#include "core/TQuivFactory.h"
#include "core/Translator.h"
#include "library/BrowseTreeTarget.h"
#include "library/MusicRootPos.h"
#include "library/TPlaylistManagerForm.h"
#include "mainwindow/MainFormConstants.h"
#include "mainwindow/MainLibrary.h"
#include "mainwindow/TCoverPlayingForm.h"
#include "mainwindow/TMainForm.h"
#include "playback/AutoChoice.h"
#include "playback/SongStart.h"
#include "playback/TMyQueue.h"
#include "settings/TSettingsForm.h"
#include "ui_TMainForm.h"

namespace {}  // namespace

void TMainForm::SetupAutoChoice() {
  TMyQueue* queue = ui_->Queue;
  TQuivLibraryControl* browser = ui_->QuivLibraryControl;
  SongStart& start = *songStart_;

  AutoChoice::Hooks hooks;
  hooks.lockQueue = [queue] { queue->LockSongs(); };
  hooks.unlockQueue = [queue] { queue->UnlockSongs(); };
  hooks.queueCount = [queue] { return queue->GetQueueCount(); };
  hooks.isSongInQueue = [queue](const TSongPtr& song) { return queue->IsSongInQueue(song); };
  hooks.addSongsToQueueDelayed = [queue](const QList<TSongPtr>& list, bool atTopNow, bool creditFree) {
    queue->AddSongsToQueueDelayed(list, atTopNow, creditFree);
  };
  hooks.maxQueueSize = [] { return GetFactory()->GetSettingsForm()->QueueSize(); };
  hooks.pick = [this](const TSongPtr& song, bool chosenByPlayer) { PickSongForPlayer(song, chosenByPlayer); };
  hooks.roots = [this] {
    // Local rows only, in the roots list's order: root i is row i + 1.
    QList<AutoChoice::Root> roots;
    const MusicRoots& rows = library_->Roots();
    for (int row = 1; row < rows.Count(); ++row) {
      if (rows.IsLocalRow(row)) roots.append({rows.Row(row).path, rows.Row(row).checked});
    }
    return roots;
  };
  hooks.rootHoldsPath = [](const QString& root, const QString& path) { return RootHoldsPath(root, path); };
  hooks.selectedSubLibrary = [browser] { return browser->Tree().GetSelectedSubLibrary(); };
  hooks.librarySong = [this](const QString& path) { return library_->Target().GetSong(path); };
  hooks.randomAlbum = [browser](bool inShown) -> std::optional<QList<TSongPtr>> {
    TQuivListSubItem* album = browser->RandomSelectSubCategory(inShown);
    if (!album) return std::nullopt;
    return album->Songs;
  };
  hooks.randomSong = [browser](bool inShown) { return browser->RandomSelectSong(inShown); };
  hooks.randomMovie = [browser](bool inShown) { return browser->RandomSelectMovie(inShown); };
  hooks.totalSongCount = [browser] { return browser->Tree().GetTotalSongCount(); };
  hooks.randomPlaylistSong = [this] { return PlaylistManager()->GetRandomPlaylistSong(); };
  hooks.fileExists = [](const QString& path) { return QFile::exists(path); };
  hooks.songDuration = [&start](const TSongPtr& song) { return start.GetSongDuration(song); };
  hooks.showMissingFileInfo = [&start](const TSongPtr& song) { start.ShowMissingFileInfo(song); };
  hooks.radioPanelVisible = [this] { return ui_->radioPanel->isVisible(); };
  hooks.currentSong = [&start] { return start.CurrentSong(); };
  hooks.resetCurrentSong = [&start] { start.ResetCurrentSong(); };
  hooks.setRemainingTime = [&start](int seconds) { start.SetRemainingTime(seconds); };
  hooks.setInfo = [this](const QString& text) { SetInfo(text); };
  hooks.showHint = [this](const QString& title, const QString& text, const QString& image, qint64 ms) {
    ShowQueueHint(title, text, image, ms);
  };
  hooks.parkCoverWindow = [] {
    QWidget* playingCover = GetFactory()->GetCoverPlayingForm();
    playingCover->move(kParkedLeft, playingCover->y());
  };
  hooks.translate = [](const QString& text) { return Translate(text); };
  hooks.processEvents = [] { QCoreApplication::processEvents(); };
  autoChoice_ = std::make_unique<AutoChoice>(start.State(), usageList, start.PlayedList(), std::move(hooks));

  connect(ui_->RandomSelect10Action, &QAction::triggered, this, [this] { RandomSelect10ActionExecute(); });
  connect(ui_->Randomplay1, &QAction::triggered, this, [this] { Randomplay1Click(); });
  // "Random play" heads the library menu, before a separator.
  const QList<QAction*> items = libraryMenu_->actions();
  QAction* first = items.isEmpty() ? nullptr : items.first();
  libraryMenu_->insertAction(first, ui_->Randomplay1);
  libraryMenu_->insertSeparator(first);
}

// The player's picks go through the same admission as a guest's; the flag lets them past the
// queue-size limit and the credit count.
void TMainForm::PickSongForPlayer(const TSongPtr& song, bool chosenByPlayer) {
  if (!song) return;
  song->SetRandomSong(chosenByPlayer);
  QuivSongControlItemSelected(nullptr, song, false);
}

AutoChoice& TMainForm::Chooser() { return *autoChoice_; }

void TMainForm::handleRandomSong() { autoChoice_->handleRandomSong(); }
bool TMainForm::FindRandomSong() { return autoChoice_->FindRandomSong(); }
bool TMainForm::SelectRandomSong(const TSongPtr& song) { return autoChoice_->SelectRandomSong(song); }
void TMainForm::RandomSelect10ActionExecute() { autoChoice_->RandomSelect10ActionExecute(); }

void TMainForm::Randomplay1Click() {
  const std::unique_ptr<QList<TSongPtr>> songs = ui_->QuivSongControl->GetSongsAsList();
  if (songs) autoChoice_->Randomplay1Click(*songs);
}
