/*
 * Keeps the reason for an abort in a static buffer until the crash report reads it. The terminate
 * handler and the Qt message handler both pass their text to Note before the process aborts, and
 * the signal handler then reads it through Size and Text. The size is the switch: zero means that
 * there is no note.
 */
#include "app/CrashNotes.h"

#include <cxxabi.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <typeinfo>

#include "app/CrashText.h"

namespace {

// A what() or qFatal text longer than this is cut: the report is for reading.
constexpr std::size_t kNoteBytes = 8192;
char noteBuffer[kNoteBytes];
std::atomic<std::size_t> noteSize{0};

std::terminate_handler previousTerminate = nullptr;
QtMessageHandler previousMessageHandler = nullptr;

void onTerminate() {
  // Null when terminate was called with no exception in flight; then nothing is noted.
  if (const std::type_info* type = abi::__cxa_current_exception_type()) {
    int status = 0;
    // Makes names readable, for example St13runtime_error becomes std::runtime_error. On failure
    // the raw name is used, and free() accepts the null pointer.
    char* demangled = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
    QByteArray text = status == 0 && demangled ? QByteArray(demangled) : QByteArray(type->name());
    std::free(demangled);
    try {
      // Throwing it again is the way to reach what(); an exception not derived from std::exception
      // leaves just its type name.
      std::rethrow_exception(std::current_exception());
    } catch (const std::exception& exception) {
      text += ": ";
      text += exception.what();
    } catch (...) {
    }
    CrashNotes::Note("Uncaught exception: ", text.constData());
  }
  if (previousTerminate) previousTerminate();
  std::abort();
}

void onQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    if (previousMessageHandler) previousMessageHandler(type, context, message);
    return;
  }
  const QByteArray text = message.toUtf8();
  CrashNotes::Note("Fatal error: ", text.constData());
  // Qt aborts on return; the text still reaches the terminal.
  [[maybe_unused]] const ssize_t written =
      ::write(STDERR_FILENO, (text + '\n').constData(), size_t(text.size() + 1));
}

}  // namespace

void CrashNotes::Install() {
  // A second set_terminate would return onTerminate as the previous handler, which would then call
  // itself without end.
  static const bool installed = [] {
    previousTerminate = std::set_terminate(onTerminate);
    previousMessageHandler = qInstallMessageHandler(onQtMessage);
    return true;
  }();
  (void)installed;
}

void CrashNotes::Note(const char* heading, const char* text) {
  noteSize.store(0);
  CrashText note(noteBuffer, kNoteBytes);
  note.add(heading).add(text);
  // Stored after the text with release order, so a thread that reads this size also sees the bytes
  // it counts.
  noteSize.store(note.size(), std::memory_order_release);
}

const char* CrashNotes::Text() { return noteSize.load(std::memory_order_acquire) > 0 ? noteBuffer : ""; }

std::size_t CrashNotes::Size() { return noteSize.load(std::memory_order_acquire); }
