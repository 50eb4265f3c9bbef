/*
 * Passes log lines to one shared MemoryLog, created at the first call of memory(), under a single
 * session name. The four line functions first check the calling thread's quiet depth. detail()
 * goes through message(), so its lines need both switches on and a depth of zero.
 */
#include "platform/log/Log.h"

#include <atomic>

#include "platform/log/LogSwitches.h"

namespace {
const QString kSession = QStringLiteral("Main");
std::atomic<bool> enableDebug{false};
std::atomic<bool> detailedDebug{false};
// A depth and not a flag, so that scopes can nest: with two alive it is 2, and the thread's lines
// return only when both have ended.
thread_local int quietDepth = 0;
}  // namespace

namespace Log {

MemoryLog& memory() {
  static MemoryLog log;
  return log;
}

void message(const QString& text) {
  if (quietDepth == 0) memory().add(LogLevel::Message, kSession, text);
}
void error(const QString& text) {
  if (quietDepth == 0) memory().add(LogLevel::Error, kSession, text);
}
void enterMethod(const QString& method) {
  if (quietDepth == 0) memory().add(LogLevel::EnterMethod, kSession, method);
}
void leaveMethod(const QString& method) {
  if (quietDepth == 0) memory().add(LogLevel::LeaveMethod, kSession, method);
}

ThreadQuietScope::ThreadQuietScope() { ++quietDepth; }
ThreadQuietScope::~ThreadQuietScope() { --quietDepth; }

void setDebugSwitches(bool enable, bool detailed) {
  enableDebug = enable;
  detailedDebug = detailed;
}

bool detailedEnabled() { return enableDebug && detailedDebug; }
bool debugEnabled() { return enableDebug; }

void detail(const QString& text) {
  if (detailedEnabled()) message(text);
}

MethodScope::MethodScope(QString method) : method_(std::move(method)) { enterMethod(method_); }
MethodScope::~MethodScope() { leaveMethod(method_); }

}  // namespace Log
