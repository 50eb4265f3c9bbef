/*
 * Checks the log kept in memory: the cap read from its connection text, the loss of the oldest
 * entries at that cap, and adding from several threads at once. The last test goes through the
 * shared Log, whose detailed lines need two switches.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <thread>
#include <vector>

#include "platform/log/Log.h"
#include "platform/log/MemoryLog.h"

TEST(MemoryLog, ConnectionTextSetsTheCapInKilobytes) {
  MemoryLog log(1);
  EXPECT_TRUE(log.connect(QStringLiteral("mem(maxsize=3072)")));
  EXPECT_EQ(log.maxBytes(), 3072 * 1024);
  EXPECT_FALSE(log.connect(QStringLiteral("file(filename=x.sil)")));
}

TEST(MemoryLog, DropsTheOldestEntriesAtTheCap) {
  MemoryLog log(0);
  ASSERT_TRUE(log.connect(QStringLiteral("mem(maxsize=4)")));
  // The texts alone come to 7,890 characters, well over the cap of 4,096 bytes, so early lines
  // must go.
  for (int i = 0; i < 1000; ++i) log.add(LogLevel::Message, QStringLiteral("Main"), QStringLiteral("line %1").arg(i));
  EXPECT_LE(log.sizeBytes(), 4 * 1024);
  EXPECT_LT(log.count(), 1000);
  const QString text = log.toText();
  EXPECT_TRUE(text.contains(QStringLiteral("line 999\n")));
  EXPECT_FALSE(text.contains(QStringLiteral("line 0\n")));
}

TEST(MemoryLog, KeepsEveryLineFromManyThreads) {
  MemoryLog log;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&log, t] {
      for (int i = 0; i < 500; ++i) log.add(LogLevel::Error, QStringLiteral("Main"), QStringLiteral("%1/%2").arg(t).arg(i));
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(log.count(), 2000);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(log.writeTo(buffer));
  EXPECT_EQ(buffer.data().count('\n'), 2000);
}

TEST(Log, DetailedLinesNeedBothSwitches) {
  const struct {
    bool enable, detailed, written;
  } cases[] = {{false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
  for (const auto& c : cases) {
    // The log is shared by the whole process, so a line from the row before would otherwise count
    // for this one.
    Log::memory().clear();
    Log::setDebugSwitches(c.enable, c.detailed);
    Log::detail(QStringLiteral("detail line"));
    EXPECT_EQ(Log::memory().toText().contains(QStringLiteral("detail line")), c.written);
  }
  // The switches outlive the test, so they are left off for those that follow.
  Log::setDebugSwitches(false, false);
}
