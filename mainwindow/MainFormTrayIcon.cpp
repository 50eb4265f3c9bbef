/*
 * Passes animation frames to the tray icon; SetFrame needs Exists() true.
 */
#include "mainwindow/MainFormTrayIcon.h"

#include "platform/tray/TrayIcon.h"

bool MainFormTrayIcon::Exists() const { return icon_ != nullptr; }

void MainFormTrayIcon::SetFrame(const QIcon& frame) { icon_->SetIcon(frame); }
