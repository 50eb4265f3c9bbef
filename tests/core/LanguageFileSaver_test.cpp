#include "core/LanguageFileSaver.h"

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

}  // namespace

// Many contents handed over faster than the disk takes them, to one file or
// to two: each file ends with the last content it was given, whole.
TEST(LanguageFileSaver, EachFileEndsWithTheNewestContentHandedOver) {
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
    LanguageFileSaver saver;
    for (int version = 0; version < kVersions; ++version) {
      saver.Save(paths[version % c.files], versionBytes(version));
    }
    ASSERT_TRUE(saver.WaitUntilSaved(QDeadlineTimer(kSaverWaitMs)));
    for (int f = 0; f < c.files; ++f) {
      EXPECT_EQ(readFileBytes(paths[f]), versionBytes(kVersions - c.files + f));
    }
    EXPECT_EQ(QDir(data.path()).entryList(QDir::Files | QDir::Hidden).size(), c.files)
        << "no temporary file is left";
  }
}

// A saver that goes waits for what it was handed; a failed save is logged
// as the translator logs it and the saver goes on with the next file.
TEST(LanguageFileSaver, ItsEndWaitsForTheQueueAndAFailureIsLogged) {
  ScopedDataDir data;
  const QString unwritable = data.file(QStringLiteral("missing-folder/lang.ini"));
  const QString path = data.file(QStringLiteral("lang.ini"));
  Log::memory().clear();
  {
    LanguageFileSaver saver;
    saver.Save(unwritable, versionBytes(1));
    saver.Save(path, versionBytes(2));
  }
  EXPECT_EQ(readFileBytes(path), versionBytes(2));
  EXPECT_FALSE(QFile::exists(unwritable));
  EXPECT_TRUE(Log::memory().toText().contains(
      QStringLiteral("ERROR during translation! Unable to write <%1> - ").arg(unwritable)));
}
