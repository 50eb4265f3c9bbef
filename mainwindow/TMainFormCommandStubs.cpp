// Commands of the icon bars and skin buttons whose work is built with the
// command set, the play control, the automatic choice, the radio, the
// visualisations and the volume dialog. Until then each only logs its name.

#include <QTreeWidgetItem>

#include "mainwindow/TMainForm.h"
#include "platform/log/Log.h"

namespace {
void notYet(const char* command) { Log::MethodScope scope(QString::fromLatin1(command)); }
}  // namespace

void TMainForm::settingsButtonClick() { notYet("settingsButtonClick"); }
void TMainForm::menuSearchButtonClick() { notYet("menuSearchButtonClick"); }
void TMainForm::PlaylistButton1Click() { notYet("PlaylistButton1Click"); }
void TMainForm::radioButtonClick() { notYet("radioButtonClick"); }
void TMainForm::ripCDButtonClick() { notYet("ripCDButtonClick"); }
void TMainForm::VisualizationButton1Click() { notYet("VisualizationButton1Click"); }
void TMainForm::volumeButton1Click() { notYet("volumeButton1Click"); }
void TMainForm::helpButtonClick() { notYet("helpButtonClick"); }
void TMainForm::MinimizeClick() { notYet("MinimizeClick"); }
void TMainForm::exitButtonClick() { notYet("exitButtonClick"); }
void TMainForm::sleepBtnClick() { notYet("sleepBtnClick"); }
void TMainForm::shutdownBtnClick() { notYet("shutdownBtnClick"); }
void TMainForm::ImgBtnClick(QObject* sender) {
  Q_UNUSED(sender);
  notYet("ImgBtnClick");
}
void TMainForm::ImgBtnDBLClick(QObject* sender) {
  Q_UNUSED(sender);
  notYet("ImgBtnDBLClick");
}

void TMainForm::PlayRadioNode(QTreeWidgetItem* node) {
  Log::MethodScope scope(QStringLiteral("PlayRadioNode"));
  if (node) Log::message(QStringLiteral("PlayRadioNode: ") + node->text(0));
}
