#include "platform/tray/StandInTrayIcon.h"

#include <QMenu>

void StandInTrayIcon::SetIcon(const QIcon& icon) {
  icon_ = icon;
  ++iconChanges_;
}
