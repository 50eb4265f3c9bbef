/*
 * Asks the user for a radio station, by file or by name and genre, and files the result in the
 * station tree.
 */
#include "mainwindow/MainFormStationPartner.h"

#include <QFileDialog>

#include "core/ShowMessageDialog.h"
#include "core/TQuivFactory.h"
#include "mainwindow/radio/RadioStationTree.h"
#include "playback/TAddRadioForm.h"

QString MainFormStationPartner::PickRadioFile() {
  // When asking is refused, the result is the same empty string as after a cancel, so callers
  // handle both alike.
  if (!MayAskNow(QStringLiteral("Choose a radio station file"))) return QString();
  QFileDialog dialog(&window_, QString(), QString(),
                     QStringLiteral("All supported radio types (*.asx *.pls *.m3u);;PLS files (*.pls);;"
                                    "ASX files (*.asx);;M3U files (*.m3u)"));
  dialog.setObjectName(QStringLiteral("RadioFileDialog"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                 : QString();
}

bool MainFormStationPartner::AskStation(QString& station, QString& genre) {
  return GetFactory()->GetAddRadioForm()->Ask(station, genre);
}

void MainFormStationPartner::AddStationNode(const QString& genre, const QString& station, const QString& path) {
  stations_.AddStation(genre, station, path);
  // Raised after every addition and never lowered here; the flag itself belongs to the window.
  stationsChanged_ = true;
}
