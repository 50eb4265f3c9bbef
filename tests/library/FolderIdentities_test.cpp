#include "library/FolderIdentities.h"

#include <gtest/gtest.h>

#include <vector>

// Every identity is taken once however many the table grows through, and
// one that differs only in its device is another folder; device 0, which
// marks empty slots, is a folder like any other.
TEST(FolderIdentities, EachIdentityIsTakenOnceAcrossGrowthAndDevices) {
  FolderIdentities seen;
  std::vector<FolderIdentities::Identity> identities;
  for (const dev_t device : {dev_t(0), dev_t(2049), dev_t(65024)}) {
    // Inodes of subfolders lie close together, and whole groups far apart.
    for (ino_t inode = 1; inode <= 4000; ++inode) identities.push_back({device, inode});
    for (ino_t inode = 1; inode <= 2000; ++inode) identities.push_back({device, inode * 8192 + 11});
  }
  for (const auto& identity : identities) {
    EXPECT_FALSE(seen.Contains(identity));
    EXPECT_TRUE(seen.Insert(identity));
  }
  EXPECT_EQ(seen.Count(), identities.size());
  for (const auto& identity : identities) {
    EXPECT_TRUE(seen.Contains(identity));
    EXPECT_FALSE(seen.Insert(identity));
  }
  EXPECT_EQ(seen.Count(), identities.size());
  EXPECT_FALSE(seen.Contains({2049, 4001}));
  EXPECT_FALSE(seen.Contains({7, 1}));
  EXPECT_FALSE(FolderIdentities().Contains({2049, 1}));
}
