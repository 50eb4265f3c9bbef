// The settings file at its size cap and past it, and a first start on a disk
// that takes no byte: what the store cannot read or write stays as it was.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <memory>
#include <stdexcept>

#include "core/FileSizeCaps.h"
#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"
#include "platform/files/SavedFile.h"
#include "platform/log/Log.h"
#include "tests/support/TestEnvironment.h"

namespace {

const QByteArray kBom = "\xEF\xBB\xBF";

// A settings file of exactly size bytes in the form the store writes, so a
// read and a rewrite give the same bytes: one key, then a long value.
QByteArray settingsOfSize(qint64 size) {
  const QByteArray head = kBom + "[S]\r\nK=1\r\n\r\n[Padding]\r\nV=";
  const QByteArray tail = "\r\n\r\n";
  return head + QByteArray(size - head.size() - tail.size(), 'v') + tail;
}

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override { Log::memory().clear(); }
  void TearDown() override {
    SavedFile::FailAfterBytesForTest(-1);
    FirstRun = false;
  }
};

}  // namespace

TEST_F(SettingsFile, AtItsCapItIsReadAndOnePastItIsRefusedAndKept) {
  const struct {
    const char* name;
    qint64 size;
    bool read;
  } cases[] = {{"at the cap", FileSizeCaps::kSettings, true},
               {"one byte over", FileSizeCaps::kSettings + 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedDataDir data;
    const QString path = data.file(QStringLiteral("TheQorvane.ini"));
    const QByteArray file = settingsOfSize(c.size);
    ASSERT_EQ(file.size(), c.size);
    writeFileBytes(path, file);
    if (c.read) {
      {
        TPropertyStorage store(path);
        EXPECT_EQ(TPropertyStorage::ReadInteger(QStringLiteral("S"), QStringLiteral("K"), 0), 1);
        EXPECT_EQ(store.Document().readString(QStringLiteral("Padding"), QStringLiteral("V"), {}).size(),
                  c.size - settingsOfSize(0).size());
      }
      EXPECT_EQ(readFileBytes(path), file) << "the exit writes back what it read";
    } else {
      try {
        TPropertyStorage store(path);
        ADD_FAILURE() << "a file past the cap was taken";
      } catch (const std::runtime_error& error) {
        EXPECT_EQ(QString::fromStdString(error.what()),
                  QStringLiteral("Unable to read settings file <%1>: larger than %2 bytes")
                      .arg(path)
                      .arg(FileSizeCaps::kSettings));
      }
      EXPECT_EQ(TPropertyStorage::Instance(), nullptr);
      EXPECT_EQ(readFileBytes(path), file);
      EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".bad")));
    }
  }
}

// The store writes at its creation when it finds no file or one still in the
// old encoding; a full disk then is said in the log, the run goes on, and the
// exit's save fails the same way without harm.
TEST_F(SettingsFile, AFirstStartOnAFullDiskIsLoggedAndKeepsWhatWasThere) {
  const struct {
    const char* name;
    QByteArray before;  // empty: no file
  } cases[] = {{"no settings file yet", {}},
               {"an old Windows-1252 file", "[Music]\r\nArtist=Beyonc\xE9\r\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedDataDir data;
    const QString path = data.file(QStringLiteral("TheQorvane.ini"));
    if (!c.before.isEmpty()) writeFileBytes(path, c.before);
    Log::memory().clear();
    SavedFile::FailAfterBytesForTest(0);
    const QString failure = SavedFile::FailureText(path, QStringLiteral("No space left on device"));
    {
      std::unique_ptr<TPropertyStorage> store;
      ASSERT_NO_THROW(store = std::make_unique<TPropertyStorage>(path));
      EXPECT_EQ(TPropertyStorage::Instance(), store.get());
      EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("Settings: ") + failure))
          << qPrintable(Log::memory().toText());
      TPropertyStorage::WriteInteger(QStringLiteral("S"), QStringLiteral("K"), 2);
      EXPECT_EQ(TPropertyStorage::ReadInteger(QStringLiteral("S"), QStringLiteral("K"), 0), 2);
      EXPECT_FALSE(store->Close());
    }
    EXPECT_EQ(Log::memory().toText().count(QStringLiteral("Unable to write settings file <%1>").arg(path)),
              1);
    EXPECT_EQ(QFileInfo::exists(path), !c.before.isEmpty());
    if (!c.before.isEmpty()) EXPECT_EQ(readFileBytes(path), c.before);
    const QStringList left = c.before.isEmpty() ? QStringList() : QStringList{"TheQorvane.ini"};
    EXPECT_EQ(QDir(data.path()).entryList(QDir::Files | QDir::Hidden), left) << "no temporary file is left";
  }
}
