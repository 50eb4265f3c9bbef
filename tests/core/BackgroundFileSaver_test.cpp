#include "core/BackgroundFileSaver.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/log/Log.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TextFileForms.h"

namespace {

// A bound on saves of small files on a busy machine.
constexpr int kSaverWaitMs = 30000;

QByteArray versionBytes(int version) { return "[Other]\r\nVersion=" + QByteArray::number(version) + "\r\n"; }

const QString kLateLine = QStringLiteral("Test: not saved within %1 ms");

}  // namespace

// Many contents handed over faster than the disk takes them, to one file or
// to two: each file ends with the last content it was given, whole.
TEST(BackgroundFileSaver, EachFileEndsWithTheNewestContentHandedOver) {
  const struct {
    const char* name;
    int files;
  } cases[] = {{"one file", 1}, {"two files in turn", 2}};
  constexpr int kVersions = 200;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedDataDir data;
    QStringList paths;
    for (int f = 0; f < c.files; ++f) paths << data.file(QStringLiteral("lang%1.ini").arg(f));
    BackgroundFileSaver saver(kLateLine);
    for (int version = 0; version < kVersions; ++version) {
      saver.Save(paths[version % c.files], versionBytes(version), QStringLiteral("Test: "));
    }
    ASSERT_TRUE(saver.WaitUntilSaved(QDeadlineTimer(kSaverWaitMs)));
    for (int f = 0; f < c.files; ++f) {
      EXPECT_EQ(readFileBytes(paths[f]), versionBytes(kVersions - c.files + f));
    }
    EXPECT_EQ(QDir(data.path()).entryList(QDir::Files | QDir::Hidden).size(), c.files)
        << "no temporary file is left";
  }
}

// A saver that goes waits for what it was handed; a failed save logs the line
// its caller gave with the reason, and the saver goes on with the next file,
// which gets the permission bits it was handed with.
TEST(BackgroundFileSaver, ItsEndWaitsForTheQueueAndAFailureIsLogged) {
  ScopedDataDir data;
  const QString unwritable = data.file(QStringLiteral("missing-folder/lang.ini"));
  const QString path = data.file(QStringLiteral("lang.ini"));
  Log::memory().clear();
  {
    BackgroundFileSaver saver(kLateLine);
    saver.Save(unwritable, versionBytes(1), QStringLiteral("Test: Unable to keep <%1>: ").arg(unwritable));
    saver.Save(path, versionBytes(2), QStringLiteral("Test: Unable to keep <%1>: ").arg(path), 0600);
  }
  EXPECT_EQ(readFileBytes(path), versionBytes(2));
  const auto userGroupOther = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser |
                              QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                              QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
  EXPECT_EQ(QFile::permissions(path) & userGroupOther, QFileDevice::ReadUser | QFileDevice::WriteUser);
  EXPECT_FALSE(QFile::exists(unwritable));
  const QString log = Log::memory().toText();
  // The caller's line, then the reason SavedFile gave.
  const QString line = QStringLiteral("Test: Unable to keep <%1>: ").arg(unwritable);
  ASSERT_TRUE(log.contains(line)) << log.toStdString();
  EXPECT_FALSE(log.mid(log.indexOf(line) + line.size()).section(QLatin1Char('\n'), 0, 0).trimmed().isEmpty());
  EXPECT_FALSE(log.contains(QStringLiteral("Test: Unable to keep <%1>").arg(path)));
  EXPECT_FALSE(log.contains(QStringLiteral("not saved within")));
}
