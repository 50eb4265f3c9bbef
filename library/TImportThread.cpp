/*
 * Runs a work function handed in at construction on its own thread, holding the state at 9999
 * meanwhile; whatever the work throws is logged there, so the state still returns to 0.
 */
#include "library/TImportThread.h"

#include <exception>

#include "library/ImportState.h"
#include "platform/log/Log.h"

TImportThread::TImportThread(std::function<void()> work, QObject* parent)
    : QThread(parent), work_(std::move(work)) {
  setObjectName(QStringLiteral("Import Thread"));
}

TImportThread::~TImportThread() { wait(); }

void TImportThread::run() {
  Log::enterMethod(QStringLiteral("TImportThread"));
  state_ = 9999;
  try {
    if (work_) work_();
  } catch (const std::exception& error) {
    Log::error(QStringLiteral("TImportThread: %1").arg(QString::fromUtf8(error.what())));
  } catch (...) {
    Log::error(QStringLiteral("TImportThread: unknown error"));
  }
  state_ = 0;
  Log::message(QStringLiteral("TImportThread Done"));
  Log::leaveMethod(QStringLiteral("TImportThread"));
}

// The stop flag is raised even when nothing runs; wait() then returns at once for a thread not
// started or already ended.
void TImportThread::StopAndWait(ImportState& importState) {
  importState.importStopRequested = true;
  if (isRunning() && importState.Value() == ImportState::kImporting) {
    importState.SetImportState(ImportState::kImportDone);
  }
  wait();
}
