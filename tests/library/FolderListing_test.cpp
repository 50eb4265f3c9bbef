#include "library/FolderListing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
void touch(const QString& path) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}
}  // namespace

// More names than one read of the kernel's entries holds (long ones, so few
// fit): every one arrives once, sorted, whatever the block boundaries.
TEST(FolderListing, AFolderLargerThanOneReadIsListedWholeAndSorted) {
  QTemporaryDir dir;
  const int count = 1500;
  const QString padding(100, QLatin1Char('x'));
  for (int i = count - 1; i >= 0; --i)
    touch(dir.filePath(QStringLiteral("%1 %2.mp3").arg(i, 4, 10, QChar('0')).arg(padding)));
  FolderListing listing;
  ASSERT_TRUE(listing.List(dir.path()));
  ASSERT_EQ(int(listing.Entries().size()), count);
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(listing.Entries()[size_t(i)].name,
              QStringLiteral("%1 %2.mp3").arg(i, 4, 10, QChar('0')).arg(padding));
    EXPECT_EQ(listing.Entries()[size_t(i)].kind, FolderListing::Kind::RegularFile);
  }
}

// A folder opened inside its parent, directly or through a link, is the
// folder stat names; once the parent is let go, nothing below it opens.
TEST(FolderListing, AFolderListedInItsParentCarriesItsOwnIdentity) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath("Artist/Album"));
  ASSERT_TRUE(QFile::link(dir.filePath("Artist"), dir.filePath("Linked")));
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(dir.filePath("Artist")).constData(), &info), 0);

  FolderListing root;
  ASSERT_TRUE(root.List(dir.path()));
  ASSERT_EQ(root.Entries().size(), 2u);
  for (const FolderListing::Entry& entry : root.Entries()) {
    EXPECT_EQ(entry.kind, FolderListing::Kind::Folder) << entry.name.toString().toStdString();
    FolderListing below;
    ASSERT_TRUE(below.ListIn(root, entry.name)) << entry.name.toString().toStdString();
    EXPECT_EQ(below.Device(), info.st_dev);
    EXPECT_EQ(below.Inode(), info.st_ino);
    ASSERT_EQ(below.Entries().size(), 1u);
    EXPECT_EQ(below.Entries()[0].name, QStringLiteral("Album"));
  }
  FolderListing missing;
  EXPECT_FALSE(missing.ListIn(root, QStringLiteral("Nothing")));
  EXPECT_FALSE(missing.Error().isEmpty());
  root.Release();
  FolderListing afterRelease;
  EXPECT_FALSE(afterRelease.ListIn(root, QStringLiteral("Artist")));
}
