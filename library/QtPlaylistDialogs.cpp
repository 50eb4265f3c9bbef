/*
 * Asks the playlist manager's questions in modal dialogs over owner_ and returns the answers as
 * text. The three that ask for a value first give MayAskNow a description of the question; when it
 * refuses, no dialog opens and the caller gets the same empty string as after a cancel. Beep and
 * Message go ahead without that check.
 */
#include "library/QtPlaylistDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>

#include "core/ShowMessageDialog.h"

QString QtPlaylistDialogs::ChoosePlaylistFile(const QString& folder) {
  if (!MayAskNow(QStringLiteral("Choose a playlist in ") + folder)) return QString();
  QFileDialog dialog(owner_, QString(), folder, QStringLiteral("The Qorvane PlayList (*.qvp)"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(QStringLiteral("qvp"));
  // exec returns once the dialog is closed. The list is checked before first(), which must not be
  // called on an empty list.
  return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
             ? dialog.selectedFiles().first()
             : QString();
}

QString QtPlaylistDialogs::AskPlaylistName(const QString& caption, const QString& prompt) {
  if (!MayAskNow(caption + QStringLiteral(": ") + prompt)) return QString();
  // A cancel and an empty name that was accepted both come back as an empty string, so the caller
  // treats them alike.
  return QInputDialog::getText(owner_, caption, prompt);
}

// Folders only, the path shown and typed in a box; the device's folders are
// chosen, never made here.
QString QtPlaylistDialogs::ChooseDeviceFolder(const QString& folder) {
  if (!MayAskNow(QStringLiteral("Copy to device: choose a folder in ") + folder)) return QString();
  QFileDialog dialog(owner_, QStringLiteral("Copy to device"), folder);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::ReadOnly | QFileDialog::DontUseNativeDialog);
  dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Select destination for songs"));
  return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
             ? dialog.selectedFiles().first()
             : QString();
}

void QtPlaylistDialogs::Beep() { QApplication::beep(); }

void QtPlaylistDialogs::Message(const QString& text, const QString& caption, int flags) {
  ShowMessageDialog(text, caption, flags);
}
