#pragma once
// The tray icon the running program uses: the desktop's notification area, or
// none when the desktop has none. QORVANE_TRAY=standin gives a StandInTrayIcon
// instead, so tests and headless checks have a tray.

#include <memory>

#include "platform/tray/TrayIcon.h"

class QIcon;

std::unique_ptr<TrayIcon> MakeTrayIcon(const QIcon& icon);
