// The folder listings kept for finding covers beside songs: however many
// folders a cover walk asks about, the listings kept stay within their cap,
// empty folders and folders that are not there (a disk not mounted) included.

#include "core/CompanionFolderCache.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class CompanionFolderCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { CompanionFolderCache::ResetForTest(); }
  void TearDown() override { CompanionFolderCache::ResetForTest(); }

  QString folder(int i) {
    const QString path = music_.filePath(QStringLiteral("album%1").arg(i));
    EXPECT_TRUE(QDir().mkpath(path));
    return path;
  }

  QTemporaryDir music_;
};

}  // namespace

TEST_F(CompanionFolderCacheTest, KeptListingsStayWithinTheCapEmptyFoldersIncluded) {
  // Ten names' room: a folder of four pictures costs five, an empty one one.
  CompanionFolderCache::SetNameCapForTest(10);
  const QString full = folder(0);
  for (const char* name : {"Folder.jpg", "a.jpg", "b.jpg", "c.jpg"}) {
    QFile(full + u'/' + QLatin1String(name)).open(QIODevice::WriteOnly);
  }
  EXPECT_EQ(CompanionFolderCache::ListingOf(full)->size(), 4);
  for (int i = 1; i <= 50; ++i) EXPECT_TRUE(CompanionFolderCache::ListingOf(folder(i))->isEmpty());
  EXPECT_EQ(CompanionFolderCache::KeptListings(), 10) << "the newest ten empty folders, the full one gone";
  EXPECT_EQ(CompanionFolderCache::ListingsMade(), 51);

  // The full folder was dropped for the empty ones: it is listed again, whole.
  EXPECT_EQ(CompanionFolderCache::ListingOf(full)->size(), 4);
  EXPECT_EQ(CompanionFolderCache::ListingsMade(), 52);
  EXPECT_LE(CompanionFolderCache::KeptListings(), 6);
}

TEST_F(CompanionFolderCacheTest, AFolderThatIsNotThereIsNeverKept) {
  const QString missing = music_.filePath(QStringLiteral("not mounted/album"));
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(CompanionFolderCache::ListingOf(missing + QString::number(i))->isEmpty());
  EXPECT_EQ(CompanionFolderCache::KeptListings(), 0);
  EXPECT_EQ(CompanionFolderCache::ListingsMade(), 0);

  // Once there, it is listed as any other folder.
  ASSERT_TRUE(QDir().mkpath(missing + u'0'));
  QFile(missing + QStringLiteral("0/Folder.jpg")).open(QIODevice::WriteOnly);
  EXPECT_EQ(CompanionFolderCache::ListingOf(missing + u'0')->size(), 1);
  EXPECT_EQ(CompanionFolderCache::KeptListings(), 1);
}
