/*
 * Keeps the one factory object, the main window's two pointers, the radio thread's slot and the
 * fatal exit for a failed audio engine. The radio thread has two separate states, ownership
 * (radioThread_) and the record (radioRecorded_), so a forgotten thread still occupies the slot
 * until it is joined.
 */
#include "core/TQuivFactory.h"

#include <QThread>
#include <cstdlib>
#include <exception>
#include <utility>

#include "core/DispatchLog.h"
#include "core/ProcessValues.h"
#include "core/ShowMessageDialog.h"
#include "platform/log/Log.h"

// The slots that need no product class. Creation and deletion of the
// products are in app/TQuivFactoryProducts.cpp.

TQuivFactory* TQuivFactory::instance_ = nullptr;

TQuivFactory* GetFactory() {
  if (!TQuivFactory::instance_) TQuivFactory::instance_ = new TQuivFactory();
  return TQuivFactory::instance_;
}

TQuivFactory::TQuivFactory() = default;

void TQuivFactory::SetMainForm(TMainForm* form, QWidget* window) {
  mainForm_ = form;
  mainWindow_ = window;
}

TMainForm* TQuivFactory::GetMainForm() const {
  if (!mainForm_) {
    Log::error(QStringLiteral("!!!!!!!!!!!!!   ERROR GetMainForm called before initialized !!!!!!!!!!!!!!!"));
  }
  return mainForm_;
}

// Asking through GetMainForm logs the error line when no main form is set. RestoreFormPosition
// then centres on a size of 0 by 0: a form 400 wide defaults to left (0 - 400) / 2 = -200.
QWidget* TQuivFactory::GetMainWindow() const { return GetMainForm() ? mainWindow_ : nullptr; }


void TQuivFactory::StartRadioThread(std::unique_ptr<QThread> thread) {
  // Must come before the slot is overwritten, or the old thread's pointer would be lost undeleted.
  JoinRadioThread();
  Log::message(QStringLiteral("StartRadioThread: Creating thread"));
  radioThread_ = thread.release();
  radioRecorded_ = true;
  radioThread_->start();
  Log::message(QStringLiteral("StartRadioThread: Created"));
}

bool TQuivFactory::HasRadioThread() const {
  // False once the thread has finished, although the object stays owned.
  return radioRecorded_ && radioThread_ && !radioThread_->isFinished();
}

void TQuivFactory::JoinRadioThread() {
  radioRecorded_ = false;
  if (!radioThread_) return;
  // Waits without a time limit, because destroying a QThread that still runs aborts the program.
  radioThread_->wait();
  delete std::exchange(radioThread_, nullptr);
}

void TQuivFactory::EndForFailedAudioHandler(const QString& message) {
  Log::error(QStringLiteral("GetAudioHandler: AudioHandler NOT created! <%1>").arg(message));
  ApplicationClosing = true;
  ShowMessageDialog(message, QStringLiteral("Error"), 16);
  // The player cannot work without its engine; the dump tells why it stopped.
  try {
    DispatchLog(QStringLiteral("log.sil"));
  } catch (const std::exception& e) {
    // Only logged, so that a failed dump still reaches the exit with code 1.
    Log::error(
        QStringLiteral("GetAudioHandler: Unable to dump the log <%1>").arg(QString::fromUtf8(e.what())));
  }
  // At once: no window closes, nothing else is saved.
  std::_Exit(1);
}
