#include "mainwindow/MainFormTrayIcon.h"


#include "mainwindow/TMainForm.h"

bool MainFormTrayIcon::Exists() const { return form_.trayIcon != nullptr; }

void MainFormTrayIcon::SetFrame(const QIcon& frame) { form_.trayIcon->SetIcon(frame); }
