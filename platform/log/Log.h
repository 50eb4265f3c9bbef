#pragma once
// The one program log and its session "Main", through which every part logs.

#include <QString>

#include "platform/log/MemoryLog.h"

namespace Log {

// The program's memory log (connection "mem(maxsize=3072)" once started).
MemoryLog& memory();

void message(const QString& text);
void error(const QString& text);
void enterMethod(const QString& method);
void leaveMethod(const QString& method);

// The detailed log lines are written only while both debug switches are on.
void setDebugSwitches(bool enableDebug, bool detailedDebug);
bool detailedEnabled();
void detail(const QString& text);

// While one lives, the lines of the thread that made it are left out: for a
// walk over a whole library that tells in one line of its own what it passed
// over, so that its repeats do not push the log's start out of the ring.
class ThreadQuietScope {
 public:
  ThreadQuietScope();
  ~ThreadQuietScope();
  ThreadQuietScope(const ThreadQuietScope&) = delete;
  ThreadQuietScope& operator=(const ThreadQuietScope&) = delete;
};

// Logs the entry of a method now and its exit when the scope ends.
class MethodScope {
 public:
  explicit MethodScope(QString method);
  ~MethodScope();
  MethodScope(const MethodScope&) = delete;
  MethodScope& operator=(const MethodScope&) = delete;

 private:
  QString method_;
};

}  // namespace Log
