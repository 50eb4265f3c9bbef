/*
 * Checks that dispatching writes the in-memory log to a named file in the data folder, and that a
 * file which cannot be created surfaces as std::runtime_error. The memory log is shared
 * process-wide, so the first test clears it before adding its own line.
 */
#include <gtest/gtest.h>

#include "core/DispatchLog.h"
#include "platform/log/Log.h"
#include "tests/support/TestEnvironment.h"

TEST(DispatchLog, WritesTheWholeMemoryLogIntoTheDataFolder) {
  ScopedDataDir data;
  Log::memory().clear();
  Log::message(QStringLiteral("Application: Running version <5.2.0.4>"));
  DispatchLog(QStringLiteral("log.sil"));
  const QString text = QString::fromUtf8(readFileBytes(data.file(QStringLiteral("log.sil"))));
  EXPECT_TRUE(text.contains(QStringLiteral("Main Message Application: Running version <5.2.0.4>")));
  EXPECT_TRUE(text.contains(QStringLiteral("Creating log file <log.sil>")));
  EXPECT_TRUE(text.contains(QStringLiteral("Dispatching log")));
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("Log dispatched")));
}

TEST(DispatchLog, AFileThatCannotBeCreatedReachesTheCaller) {
  ScopedDataDir data;
  EXPECT_THROW(DispatchLog(QStringLiteral("missing-folder/log.sil")), std::runtime_error);
}
