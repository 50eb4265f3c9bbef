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
#include "library/MoveMenus.h"
#include "library/TDuplicatesForm.h"
#include "mainwindow/MainFormDuplicatesPartner.h"
#include "library/TPlaylistManagerForm.h"
#include "library/TRenameFileForm.h"
#include "library/TTagEditorForm.h"
#include "mainwindow/MainFormEditPartners.h"
#include "mainwindow/TCoverForm.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/WindowParking.h"
#include "network/TCoverFinderForm.h"
#include "playback/Player.h"
#include "playback/SongStart.h"
#include "playback/TAudioHandler.h"
#include "playback/TMyQueue.h"
#include "settings/TSettingsForm.h"
#include "ui_TMainForm.h"

TSongPtr MainFormSongEditWindow::SelectedSong() { return form_.ui_->QuivSongControl->GetSelectedSong(); }

std::vector<TSongPtr> MainFormSongEditWindow::SongListSongs() {
  const std::unique_ptr<QList<TSongPtr>> songs = form_.ui_->QuivSongControl->GetSongsAsList();
  if (!songs) return {};
  return {songs->begin(), songs->end()};
}

void MainFormSongEditWindow::ShowSongInLibrary(const TSongPtr& song, const QString& category,
                                               const QString& subCategory) {
  form_.Library().Tree().SetSelection(category, subCategory);
  form_.ui_->QuivSongControl->MarkSong(song);
}

void MainFormSongEditWindow::SelectSongRow(const TSongPtr& song) {
  form_.Library().Tree().SelectSong(song);
  form_.ui_->QuivSongControl->MarkSong(song);
}

void MainFormSongEditWindow::ClearLibrarySelection() { form_.Library().Tree().SetSelection(-1, -1); }

void MainFormSongEditWindow::RepaintSongList() { form_.ui_->QuivSongControl->Repaint(); }

void MainFormSongEditWindow::RepaintLibrary() { form_.ui_->QuivLibraryControl->Repaint(); }

void MainFormSongEditWindow::ClearSongList() {
  form_.ui_->QuivSongControl->SetSongs(nullptr, -1, false);
  WindowParking::Park(GetFactory()->GetCoverForm());
}

bool MainFormSongEditWindow::PreviewOn() { return GetFactory()->GetSettingsForm()->PreviewOn(); }

void MainFormSongEditWindow::FreePreview() {
  if (TAudioHandler* engine = GetFactory()->GetAudioHandler()) engine->FreePreview();
}

void MainFormSongEditWindow::BeginQueueUpdate() { form_.ui_->Queue->BeginUpdate(); }

void MainFormSongEditWindow::EndQueueUpdate() { form_.ui_->Queue->EndUpdate(); }

void MainFormSongEditWindow::ShowErrorBalloon(const QString& title, const QString& text, int ms) {
  TBalloonHint* balloon = form_.HintBalloon();
  if (!balloon) return;
  balloon->SetDuration(ms);
  balloon->ShowTextHintBalloon(TBalloonHint::Kind::Error, title, text, 300, 50, 50, form_.ui_->Queue,
                               TBalloonHint::Arrow::TopRight);
}

bool MainFormSongEditWindow::Confirm(const QString& question) { return ConfirmedByUser(question); }

QString MainFormSongEditWindow::ChooseCoverFile() {
  const QString title = Translate(QStringLiteral("Select album cover"));
  if (!MayAskNow(title)) return QString();
  QFileDialog dialog(&form_, title, QString(), QStringLiteral("Bitmap or JPG (*.jpg *.bmp)"));
  dialog.setObjectName(QStringLiteral("CoverDialog"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
             ? dialog.selectedFiles().first()
             : QString();
}

void MainFormSongEditWindow::FocusBack() {
  if (form_.isVisible()) form_.FocusBack();
}

void MainFormSongEditWindow::PopupLibraryMenu(const QStringList& rootNames, QPoint at) {
  FillMoveMenu(&moveMenu_, rootNames);
  libraryMenu_.popup(at);
}

QStringList MainFormSongEditWindow::RootPaths() { return form_.Library().Roots().GetRootPaths(true); }

QStringList MainFormSongEditWindow::RootNames() { return form_.Library().Roots().GetRootNames(true); }

// Bound at each use: the editor is made on first use, never at the start.
TTagEditorForm& MainFormSongEditWindow::TagEditor() {
  TTagEditorForm* editor = GetFactory()->GetTagEditorForm();
  editor->SetPartner(form_.editPartners_.get());
  return *editor;
}

TRenameFileForm& MainFormSongEditWindow::RenameDialog() { return *GetFactory()->GetRenameFileForm(); }

void MainFormSongEditWindow::ShowDuplicatesFinder() {
  TDuplicatesForm* finder = GetFactory()->GetDuplicatesForm();
  finder->SetPartner(*form_.duplicatesPartner_);
  finder->PlaceOver(form_);
  finder->show();
  finder->raise();
}

void MainFormSongEditWindow::FindCover(const QString& artist, const QString& keywords) {
  GetFactory()->GetCoverFinderForm()->FindCover(artist, keywords);
}

QImage MainFormSongEditWindow::FoundCover() { return GetFactory()->GetCoverFinderForm()->GetSelectedCover(); }

void MainFormSongEditWindow::ForgetPlayedSong(const TSongPtr& song) {
  if (!form_.player_) return;
  SongStart& start = form_.player_->Start();
  start.RemoveFromHistory(song);
  start.PlayedList().removeAll(song);
}

void MainFormSongEditWindow::RefreshPlaylistManager() {
  if (!ApplicationClosing.load()) form_.PlaylistManager()->RefreshChangedLibrary();
}
