/*
 * Keeps the start-up state in one atomic value. Changes go through SetImportState, which swaps the
 * value, logs the step and tells the observer on the calling thread; TickImportCheck makes those
 * that wait for a tick.
 */
#include "library/ImportState.h"

#include "library/ImportStateObserver.h"
#include "platform/log/Log.h"

QString ImportState::Name(int value) {
  switch (value) {
    case kImporting:
      return QStringLiteral("Importing");
    case kImportDone:
      return QStringLiteral("Import Done");
    case kApplicationReady:
      return QStringLiteral("Application Ready");
    case kRefreshAll:
      return QStringLiteral("Refresh All");
    default:
      return QStringLiteral("Unknown");
  }
}

int ImportState::GetImportState() const {
  Log::MethodScope scope(QStringLiteral("GetImportState"));
  return value_.load();
}

void ImportState::SetImportState(int value) {
  const int old = value_.exchange(value);
  Log::message(QStringLiteral("ImportState changed from <%1> to <%2>").arg(Name(old), Name(value)));
  if (value == kApplicationReady) Log::message(QStringLiteral("Application Ready"));
  if (ImportStateObserver* observer = observer_.load()) observer->ImportStateChanged(old, value);
}

void ImportState::TickImportCheck(const std::function<bool()>& startFullScan,
                                  const std::function<void()>& completeStartup) {
  const int state = value_.load();
  if (state == kRefreshAll) {
    SetImportState(kImporting);
    // A scan that starts leaves the state at kImporting; a missing callback counts as no scan.
    if (!startFullScan || !startFullScan()) SetImportState(kApplicationReady);
  } else if (state == kImportDone) {
    // Runs while the state is still kImportDone, so ApplicationReady turns true only after it
    // returns.
    if (completeStartup) completeStartup();
    SetImportState(kApplicationReady);
  }
}
