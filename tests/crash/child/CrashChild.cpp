// crash_report_child <crash>: installs the crash handler on the data folder
// of QORVANE_DATA_DIR, logs a little and crashes the way its argument names.
// The crash report tests and benchmark run it as a child process.

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "app/CrashHandler.h"
#include "platform/log/Log.h"

namespace {

// The undefined-behaviour sanitizer would end the program at the write itself.
[[gnu::no_sanitize("undefined")]] void writeThroughNull() {
  // Volatile, so the compiler writes instead of putting a trap of its own there.
  volatile int* volatile target = nullptr;
  *target = 1;
}

// Each call keeps a page of its own alive until the stack runs out.
[[gnu::noinline]] int recurse(int depth) {
  if (depth < 0) return 0;
  volatile char page[4096];
  page[0] = char(depth);
  return recurse(depth + 1) + page[0];
}

[[noreturn]] void waitForever() {
  for (;;) ::pause();
}

void fillTheLog() {
  // As many lines as the log's cap holds, of a length the player writes.
  for (int i = 0; i < 40000; ++i) {
    Log::message(QStringLiteral("Library: Imported <Artist %1/Album %2/%3 - Song title number %3.mp3>")
                     .arg(i % 997)
                     .arg(i % 53)
                     .arg(i));
  }
}

int crash(const QByteArray& kind) {
  if (kind == "null-write") {
    writeThroughNull();
  } else if (kind == "abort") {
    std::abort();
  } else if (kind == "exception") {
    throw std::runtime_error("the child's own failure");
  } else if (kind == "qfatal") {
    qFatal("the child's fatal message %d", 42);
  } else if (kind == "stack-overflow") {
    return recurse(0);
  } else if (kind == "worker-null-write") {
    std::thread(writeThroughNull).join();
  } else if (kind == "log-lock-held") {
    std::atomic<bool> held{false};
    std::thread holder([&held] {
      auto lock = Log::memory().HoldLockForTest();
      held = true;
      waitForever();
    });
    holder.detach();
    while (!held) std::this_thread::yield();
    writeThroughNull();
  } else if (kind == "two-threads") {
    std::atomic<int> ready{0};
    auto crashTogether = [&ready] {
      ++ready;
      while (ready < 2) {
      }
      writeThroughNull();
    };
    std::thread first(crashTogether);
    std::thread second(crashTogether);
    first.join();
    second.join();
  } else if (kind == "wait") {
    // Crashed from outside, by the benchmark's signal.
    fillTheLog();
    std::puts("ready");
    std::fflush(stdout);
    waitForever();
  }
  return 3;
}

}  // namespace

int main(int argc, char** argv) {
  // No core files from crashes made on purpose.
  const struct rlimit noCore { 0, 0 };
  ::setrlimit(RLIMIT_CORE, &noCore);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <crash>\n", argv[0]);
    return 2;
  }
  Log::memory().connect(QStringLiteral("mem(maxsize=3072)"));
  Log::message(QStringLiteral("Crash test: started"));
  CrashHandler::Install(qEnvironmentVariable("QORVANE_DATA_DIR"), QStringLiteral(QORVANE_PACKER_DIR),
                        Log::memory().keepLinesInRing());
  CrashHandler::SetVersion(QStringLiteral("5.2.0.4"));
  Log::message(QStringLiteral("Crash test: crashing by <%1>").arg(QString::fromLatin1(argv[1])));
  return crash(argv[1]);
}
