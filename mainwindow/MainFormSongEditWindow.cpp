/*
 * Gives the song editing commands their view of the main window: they read the selection and the
 * roots, ask the user, open the editing dialogs and then bring the lists, queue and history up to
 * date. Dialogs come from the object factory at each use, while the lists, the menus and the
 * partners are references fixed at construction. Queue updates are bracketed by the caller, which
 * must match each BeginQueueUpdate with an EndQueueUpdate.
 */
#include "mainwindow/MainFormSongEditWindow.h"

#include <QFileDialog>
#include <QMenu>

#include "controls/TBalloonHint.h"
#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "core/ProcessValues.h"
#include "core/ShowMessageDialog.h"
#include "core/TQuivFactory.h"
#include "core/Translator.h"
#include "library/MainLibrary.h"
#include "library/MainLibrary.h"
#include "library/MoveMenus.h"
#include "library/TDuplicatesForm.h"
#include "library/TPlaylistManagerForm.h"
#include "library/TRenameFileForm.h"
#include "library/TTagEditorForm.h"
#include "mainwindow/TCoverForm.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/WindowParking.h"
#include "network/coverfinder/TCoverFinderForm.h"
#include "playback/Player.h"
#include "playback/SongStart.h"
#include "playback/TAudioHandler.h"
#include "playback/TMyQueue.h"
#include "settings/TSettingsForm.h"

TSongPtr MainFormSongEditWindow::SelectedSong() { return songs_.GetSelectedSong(); }

// Returns a copy, so the caller can go on looping while its edits change the list on screen. A
// missing list gives an empty vector.
std::vector<TSongPtr> MainFormSongEditWindow::SongListSongs() {
  const std::unique_ptr<QList<TSongPtr>> songs = songs_.GetSongsAsList();
  if (!songs) return {};
  return {songs->begin(), songs->end()};
}

void MainFormSongEditWindow::ShowSongInLibrary(const TSongPtr& song, const QString& category,
                                               const QString& subCategory) {
  // The branch is selected before the song is marked; in the other order, a song list changed by
  // the selection could lose the mark.
  browser_.Tree().SetSelection(category, subCategory);
  songs_.MarkSong(song);
}

void MainFormSongEditWindow::SelectSongRow(const TSongPtr& song) {
  browser_.Tree().SelectSong(song);
  songs_.MarkSong(song);
}

void MainFormSongEditWindow::ClearLibrarySelection() { browser_.Tree().SetSelection(-1, -1); }

void MainFormSongEditWindow::RepaintSongList() { songs_.Repaint(); }

void MainFormSongEditWindow::RepaintLibrary() { browser_.Repaint(); }

void MainFormSongEditWindow::ClearSongList() {
  // Emptying the list also parks the cover window, so no cover stays up for a song that is no
  // longer listed.
  songs_.SetSongs(nullptr, -1, false);
  WindowParking::Park(GetFactory()->GetCoverForm());
}

bool MainFormSongEditWindow::PreviewOn() { return settings_.PreviewOn(); }

void MainFormSongEditWindow::FreePreview() { player_.Engine().FreePreview(); }

void MainFormSongEditWindow::BeginQueueUpdate() { window_.queue()->BeginUpdate(); }

void MainFormSongEditWindow::EndQueueUpdate() { window_.queue()->EndUpdate(); }

// Without a balloon the error is dropped silently, so callers must not count on the user having
// seen it. The duration is set before the balloon is shown.
void MainFormSongEditWindow::ShowErrorBalloon(const QString& title, const QString& text, int ms) {
  TBalloonHint* balloon = window_.HintBalloon();
  if (!balloon) return;
  balloon->SetDuration(ms);
  balloon->ShowTextHintBalloon(TBalloonHint::Kind::Error, title, text, 300, 50, 50, window_.queue(),
                               TBalloonHint::Arrow::TopRight);
}

bool MainFormSongEditWindow::Confirm(const QString& question) { return ConfirmedByUser(question); }

// An empty result stands for all the ways of getting no file: asking is not allowed now, the user
// cancelled, or nothing was selected. Callers need only test for empty.
QString MainFormSongEditWindow::ChooseCoverFile() {
  const QString title = Translate(QStringLiteral("Select album cover"));
  if (!MayAskNow(title)) return QString();
  QFileDialog dialog(&window_, title, QString(), QStringLiteral("Bitmap or JPG (*.jpg *.bmp)"));
  dialog.setObjectName(QStringLiteral("CoverDialog"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
             ? dialog.selectedFiles().first()
             : QString();
}

void MainFormSongEditWindow::FocusBack() {
  // A hidden window is left alone, as it has no use for the focus.
  if (window_.isVisible()) window_.FocusBack();
}

void MainFormSongEditWindow::PopupLibraryMenu(const QStringList& rootNames, QPoint at) {
  // The submenu is refilled first, so it matches the current roots when the menu appears.
  // QMenu::popup returns at once, so the choice arrives after this call has ended.
  FillMoveMenu(&moveMenu_, rootNames);
  libraryMenu_.popup(at);
}

QStringList MainFormSongEditWindow::RootPaths() { return window_.Library().Roots().GetRootPaths(true); }

QStringList MainFormSongEditWindow::RootNames() { return window_.Library().Roots().GetRootNames(true); }

// Bound at each use: the editor is made on first use, never at the start.
TTagEditorForm& MainFormSongEditWindow::TagEditor() {
  TTagEditorForm* editor = GetFactory()->GetTagEditorForm();
  editor->SetPartner(&tagEditorPartner_);
  return *editor;
}

TRenameFileForm& MainFormSongEditWindow::RenameDialog() { return *GetFactory()->GetRenameFileForm(); }

void MainFormSongEditWindow::ShowDuplicatesFinder() {
  TDuplicatesForm* finder = GetFactory()->GetDuplicatesForm();
  // The partner and the place are set before the window shows. The raise is for a finder that is
  // already open, which show() alone would leave behind other windows.
  finder->SetPartner(duplicatesPartner_);
  finder->PlaceOver(window_);
  finder->show();
  finder->raise();
}

void MainFormSongEditWindow::FindCover(const QString& artist, const QString& keywords) {
  GetFactory()->GetCoverFinderForm()->FindCover(artist, keywords);
}

// Gives the finder's selection at this moment; call it after FindCover and once the user has
// chosen.
QImage MainFormSongEditWindow::FoundCover() { return GetFactory()->GetCoverFinderForm()->GetSelectedCover(); }

// Takes the song out of both the history and the played list. removeAll drops repeats too: a
// played list of A, B, A becomes B when A is forgotten.
void MainFormSongEditWindow::ForgetPlayedSong(const TSongPtr& song) {
  SongStart& start = player_.Start();
  start.RemoveFromHistory(song);
  start.PlayedList().removeAll(song);
}

void MainFormSongEditWindow::RefreshPlaylistManager() {
  // Once the application is closing, no refresh is started and the playlist manager is not
  // touched.
  if (!ApplicationClosing.load()) window_.PlaylistManager()->RefreshChangedLibrary();
}
