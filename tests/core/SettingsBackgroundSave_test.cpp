// Settings saved on the saver thread during the run: whatever reads, saves or
// closes the file afterwards finds the newest content, and a failed save logs
// its caller's line.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <memory>

#include "core/BackgroundFileSaver.h"
#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"
#include "platform/ini/IniDocument.h"
#include "platform/log/Log.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TextFileForms.h"

namespace {

// The saver thread saves nothing until somebody waits for it: a step that
// forgot to wait finds the queued save still to come, every time.
struct SettingsSaverHeld {
  SettingsSaverHeld() { BackgroundFileSaver::HoldSavesUntilWaitedForForTest(true); }
  ~SettingsSaverHeld() {
    BackgroundFileSaver::HoldSavesUntilWaitedForForTest(false);
    FirstRun = false;
  }
};

QString storedRound(const QString& path) {
  IniDocument onDisk;
  if (!onDisk.load(path, 1 << 20)) return QStringLiteral("(unreadable)");
  return onDisk.readString(QStringLiteral("Test"), QStringLiteral("Round"), QStringLiteral("(none)"));
}

}  // namespace

TEST(SettingsBackgroundSave, WhatFollowsAQueuedSaveSeesTheNewestContent) {
  enum class Then { Read, Save, Close, Reopen };
  const struct {
    const char* name;
    Then then;
    const char* expected;  // the round on disk at the end
  } cases[] = {
      // A read after the wait finds what was handed over.
      {"read after the wait", Then::Read, "queued"},
      // The later save is not overtaken by the one queued before it.
      {"save whose result is awaited", Then::Save, "newest"},
      {"exit's save", Then::Close, "newest"},
      {"a store opened after the exit", Then::Reopen, "newest"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsSaverHeld held;
    ScopedDataDir data;
    const QString path = data.file(QStringLiteral("TheQorvane.ini"));
    auto store = std::make_unique<TPropertyStorage>(path);
    TPropertyStorage::WriteString(QStringLiteral("Test"), QStringLiteral("Round"), QStringLiteral("queued"));
    store->SaveInBackground(QStringLiteral("Test: Unable to save <%1>: ").arg(path));
    TPropertyStorage::WriteString(QStringLiteral("Test"), QStringLiteral("Round"), QStringLiteral("newest"));
    switch (c.then) {
      case Then::Read:
        ASSERT_TRUE(store->WaitUntilSaved());
        EXPECT_EQ(storedRound(path), QString::fromLatin1(c.expected));
        break;
      case Then::Save:
        ASSERT_TRUE(store->Save());
        // Whatever the saver thread still held would land now.
        ASSERT_TRUE(store->WaitUntilSaved());
        EXPECT_EQ(storedRound(path), QString::fromLatin1(c.expected));
        break;
      case Then::Close:
        EXPECT_TRUE(store->Close());
        store.reset();
        EXPECT_EQ(storedRound(path), QString::fromLatin1(c.expected));
        break;
      case Then::Reopen: {
        store.reset();
        TPropertyStorage reopened(path);
        EXPECT_EQ(TPropertyStorage::ReadString(QStringLiteral("Test"), QStringLiteral("Round"), {}),
                  QString::fromLatin1(c.expected));
        break;
      }
    }
    EXPECT_EQ(QDir(data.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"TheQorvane.ini"})
        << "no temporary file is left";
  }
}

// A save that fails logs the line it was handed with the reason, and leaves
// the store whole: the next save writes the file.
TEST(SettingsBackgroundSave, AFailedSaveLogsItsCallersLine) {
  SettingsSaverHeld held;
  ScopedDataDir data;
  const QString path = data.file(QStringLiteral("TheQorvane.ini"));
  TPropertyStorage store(path);
  Log::memory().clear();
  // A folder where the file was: no write can replace it (file permissions
  // would not bind a test run as root).
  ASSERT_TRUE(QFile::remove(path));
  ASSERT_TRUE(QDir().mkpath(path));
  TPropertyStorage::WriteString(QStringLiteral("Test"), QStringLiteral("Round"), QStringLiteral("lost"));
  const QString line = QStringLiteral("Test: Unable to keep the round <%1>: ").arg(path);
  store.SaveInBackground(line);
  ASSERT_TRUE(store.WaitUntilSaved());
  const QString log = Log::memory().toText();
  ASSERT_TRUE(log.contains(line)) << log.toStdString();
  // The reason follows on the same line.
  EXPECT_FALSE(log.mid(log.indexOf(line) + line.size()).section(QLatin1Char('\n'), 0, 0).trimmed().isEmpty());
  ASSERT_TRUE(QDir().rmdir(path));
  TPropertyStorage::WriteString(QStringLiteral("Test"), QStringLiteral("Round"), QStringLiteral("kept"));
  EXPECT_TRUE(store.Close());
  EXPECT_EQ(storedRound(path), QStringLiteral("kept"));
}
