// Saving keeps the old file whole whenever the new one cannot be written whole.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "platform/files/SavedFile.h"

namespace {

// A file that cannot be opened gives empty bytes, just as an empty file does, so the tests compare
// with texts that are not empty.
QByteArray contentsOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes in place without SavedFile, so the starting state does not depend on the code under test.
// A failed ASSERT leaves only this helper; the calling test goes on.
void writeDirect(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

class SavedFileTest : public ::testing::Test {
 protected:
  // The limit is static and would outlive the test that set it, so it is lifted here however the
  // test ended.
  void TearDown() override { SavedFile::FailAfterBytesForTest(-1); }
  QTemporaryDir folder_;
  // Built from folder_, so it must stay declared after it: members are initialised in order of
  // declaration.
  QString path_ = folder_.filePath(QStringLiteral("usage.db"));
};

TEST_F(SavedFileTest, ASaveReplacesTheFileAndLeavesNoTemporaryFile) {
  writeDirect(path_, "old");
  ASSERT_TRUE(SavedFile::Save(path_, "new contents"));
  EXPECT_EQ(contentsOf(path_), "new contents");
  // Hidden entries count too, so a temporary file left behind would make this 2 even with a
  // leading dot.
  EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// A disk that fills after so many bytes of the new file: the old file stays
// complete and the reason names the full disk, whatever the sizes.
TEST_F(SavedFileTest, AFullDiskKeepsTheOldFileAndSaysWhy) {
  struct Case {
    qint64 failAfter;
    QByteArray fresh;
  } cases[] = {{0, "short"}, {3, "longer than three"}, {70000, QByteArray(200000, 'x')}};
  // The limit strikes before the first byte, after 3 bytes of 17, and after 70000 of 200000.
  for (const Case& c : cases) {
    writeDirect(path_, "the old file, complete");
    SavedFile::FailAfterBytesForTest(c.failAfter);
    QString reason;
    EXPECT_FALSE(SavedFile::Save(path_, c.fresh, &reason)) << c.failAfter;
    EXPECT_EQ(contentsOf(path_), "the old file, complete") << c.failAfter;
    EXPECT_EQ(reason, QString::fromLocal8Bit(strerror(ENOSPC))) << c.failAfter;
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << c.failAfter;
    SavedFile::FailAfterBytesForTest(-1);
  }
}

TEST_F(SavedFileTest, AGivenModeIsSetAndOtherwiseAnOldFileKeepsItsOwn) {
  const auto modeOf = [this] {
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path_).constData(), &info), 0);
    return info.st_mode & 0777;
  };
  // The order of the saves matters, as each starts from the mode the one before left: a new file
  // gets 0644, the given 0600 replaces that, and the 0640 set by chmod survives a save that names
  // no mode.
  ASSERT_TRUE(SavedFile::Save(path_, "a"));
  EXPECT_EQ(modeOf(), 0644u);
  ASSERT_TRUE(SavedFile::Save(path_, "b", nullptr, 0600));
  EXPECT_EQ(modeOf(), 0600u);
  ::chmod(QFile::encodeName(path_).constData(), 0640);
  ASSERT_TRUE(SavedFile::Save(path_, "c"));
  EXPECT_EQ(modeOf(), 0640u);
}

TEST_F(SavedFileTest, SomethingElseOfThatNameIsNeverReplaced) {
  ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("usage.db")));
  ASSERT_EQ(::mkfifo(QFile::encodeName(folder_.filePath(QStringLiteral("fifo"))).constData(), 0600), 0);
  for (const QString& name : {QStringLiteral("usage.db"), QStringLiteral("fifo")}) {
    QString reason;
    EXPECT_FALSE(SavedFile::Save(folder_.filePath(name), "x", &reason)) << name.toStdString();
    EXPECT_EQ(reason, QStringLiteral("not a regular file"));
  }
  EXPECT_TRUE(QFileInfo(folder_.filePath(QStringLiteral("usage.db"))).isDir());
}

TEST_F(SavedFileTest, AReadOnlyFileIsKept) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only files";
  writeDirect(path_, "old");
  ::chmod(QFile::encodeName(path_).constData(), 0400);
  QString reason;
  // The folder is writable, so a rename over the file would succeed in spite of its 0400. The
  // refusal has to come from the old file's own permissions.
  EXPECT_FALSE(SavedFile::Save(path_, "new", &reason));
  EXPECT_EQ(contentsOf(path_), "old");
  EXPECT_EQ(reason, QString::fromLocal8Bit(strerror(EACCES)));
}

TEST_F(SavedFileTest, AFolderThatCannotTakeTheFileKeepsItsOldOne) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  writeDirect(path_, "old");
  ::chmod(QFile::encodeName(folder_.path()).constData(), 0500);
  QString reason;
  // EXPECT and not ASSERT, so that a failure still reaches the chmod to 0700, without which the
  // temporary folder could not be emptied and removed.
  EXPECT_FALSE(SavedFile::Save(path_, "new", &reason));
  ::chmod(QFile::encodeName(folder_.path()).constData(), 0700);
  EXPECT_EQ(contentsOf(path_), "old");
  EXPECT_FALSE(reason.isEmpty());
}

}  // namespace
