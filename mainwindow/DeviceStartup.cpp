/*
 * Reads the two stored device numbers, has the opener try them and stores what it reports as in
 * use. A failure is logged and shown before the exit handler is called, and the stored numbers
 * stay as they were.
 */
#include "mainwindow/DeviceStartup.h"

#include <cstdlib>
#include <exception>
#include <utility>

#include "core/ProcessValues.h"
#include "core/ShowMessageDialog.h"
#include "core/TPropertyStorage.h"
#include "platform/log/Log.h"

namespace {

const QString kSection = QStringLiteral("AudioDevices");
constexpr int kErrorIcon = 16;
constexpr int kExitDeviceFailure = 1;

}  // namespace

DeviceStartup::DeviceStartup(Opener opener, Exit exit) : opener_(std::move(opener)), exit_(std::move(exit)) {
  // _Exit ends the process without running destructors or atexit handlers.
  if (!exit_) exit_ = [](int code) { std::_Exit(code); };
}

bool DeviceStartup::Run() {
  const int p = TPropertyStorage::ReadInteger(kSection, QStringLiteral("PlaybackDevice"), 0);
  const int q = TPropertyStorage::ReadInteger(kSection, QStringLiteral("PreviewDevice"), 0);
  std::pair<int, int> inUse;
  try {
    // Stored numbers count from 0, the opener's from 1: a stored 2 is opened as 3 and written back
    // as 2.
    inUse = opener_(p + 1, q + 1);
  } catch (const std::exception& e) {
    const QString text = QStringLiteral("ERROR: Unable to initialize devices(%1,%2)").arg(p).arg(q);
    Log::error(text + QStringLiteral(" ") + QString::fromUtf8(e.what()));
    ShowMessageDialog(text, QStringLiteral("Error"), kErrorIcon);
    ApplicationClosing = true;
    exit_(kExitDeviceFailure);
    return false;
  }
  TPropertyStorage::WriteInteger(kSection, QStringLiteral("PlaybackDevice"), inUse.first - 1);
  TPropertyStorage::WriteInteger(kSection, QStringLiteral("PreviewDevice"), inUse.second - 1);
  return true;
}
