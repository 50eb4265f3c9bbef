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
  return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
             ? dialog.selectedFiles().first()
             : QString();
}

QString QtPlaylistDialogs::AskPlaylistName(const QString& caption, const QString& prompt) {
  if (!MayAskNow(caption + QStringLiteral(": ") + prompt)) return QString();
  return QInputDialog::getText(owner_, caption, prompt);
}

void QtPlaylistDialogs::Beep() { QApplication::beep(); }

void QtPlaylistDialogs::Message(const QString& text, const QString& caption, int flags) {
  ShowMessageDialog(text, caption, flags);
}
