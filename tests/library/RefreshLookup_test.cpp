#include "library/RefreshLookup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <thread>

#include "library/FolderListing.h"
#include "library/KnownPaths.h"
#include "library/TFileScannerThread.h"
#include "tests/library/SongAtPath.h"
#include "tests/support/TestEnvironment.h"

namespace {
void putLookedUpFile(const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  writeFileBytes(path, "x");
}

struct LookupLibrary {
  const char* name;
  bool knownFiles;  // false: the known files could not be had
};
void PrintTo(const LookupLibrary& c, std::ostream* os) { *os << c.name; }
const LookupLibrary kLookupLibraries[] = {{"KnownFiles", true}, {"NoKnownFiles", false}};
struct RefreshLookupShares : ::testing::TestWithParam<LookupLibrary> {};
}  // namespace

INSTANTIATE_TEST_SUITE_P(Libraries, RefreshLookupShares, ::testing::ValuesIn(kLookupLibraries),
                         [](const auto& info) { return std::string(info.param.name); });

// Folders looked up at once on threads of their own, which wait for the
// known files, have their files matched as the walk matches them (by mask,
// then by name) and their songs found; taken off afterwards in the walk's
// order, they tell new files from known ones exactly. Without known files
// nothing is new, and a folder with a media name that is no regular file is
// left to the walk, which logs it in its order.
TEST_P(RefreshLookupShares, FoldersLookedUpOnSeveralThreadsAreTakenOffInTheWalksOrder) {
  QTemporaryDir disk;
  const QString top = disk.filePath("M") + "/";
  for (const char* file : {"A/x.mp3", "A/y.MP3", "A/c.flac", "A/notes.txt", "A/Live.mp3/inside.mp3",
                           "B/new.ogg", "B/x.mp3", "B/C/deep.wav", "D/ok.mp3"}) {
    putLookedUpFile(top + file);
  }
  ASSERT_TRUE(QFile::link(top + "nowhere.mp3", top + "D/dangling.mp3"));
  QDir().mkpath(top + "Empty");
  std::vector<TSongPtr> songs;
  for (const char* file :
       {"A/x.mp3", "gone.mp3", "A/y.MP3", "B/x.mp3", "A/c.flac", "B/x.mp3", "B/C/deep.wav", "A/Live.mp3"}) {
    songs.push_back(SongAtPath(top + file));
  }
  KnownPaths known(songs, 2);
  RefreshLookup lookup(TFileScannerThread::MediaMasks());

  struct Expected {
    const char* folder;
    bool found;
    QStringList media;  // in the walk's order
    std::vector<char> isNew;
  };
  const Expected expected[] = {
      {"A/", true, {"x.mp3", "y.MP3", "c.flac"}, {0, 0, 0}},
      {"A/Live.mp3/", true, {"inside.mp3"}, {1}},
      {"B/", true, {"x.mp3", "new.ogg"}, {0, 1}},  // held twice: both songs taken at once
      {"B/C/", true, {"deep.wav"}, {0}},
      {"D/", false, {}, {}},
      {"Empty/", true, {}, {}},
  };
  constexpr size_t kFolders = std::size(expected);
  std::vector<FolderListing> listings(kFolders);
  for (size_t i = 0; i < kFolders; ++i) ASSERT_TRUE(listings[i].List(top + expected[i].folder));
  std::vector<FolderKnownSongs> ahead(kFolders);
  std::vector<std::thread> sharers;
  for (size_t i = 0; i < kFolders; ++i) {
    sharers.emplace_back([&, i] {
      lookup.WaitKnown();
      lookup.LookUp(QString(top + expected[i].folder), listings[i], ahead[i]);
    });
  }
  std::thread gatherer([&] { lookup.SetKnown(GetParam().knownFiles ? &known : nullptr); });
  for (std::thread& sharer : sharers) sharer.join();
  gatherer.join();

  for (size_t i = 0; i < kFolders; ++i) {
    const Expected& e = expected[i];
    SCOPED_TRACE(e.folder);
    if (!GetParam().knownFiles) {
      EXPECT_FALSE(ahead[i].found);
      std::vector<char> isNew{9};
      const std::vector<quint32> media(e.media.size(), 0);
      lookup.Compare(QString(top + e.folder), listings[i], media, isNew);
      EXPECT_EQ(isNew, std::vector<char>(e.media.size(), 0));
      continue;
    }
    ASSERT_EQ(ahead[i].found, e.found);
    if (!e.found) continue;
    QStringList media;
    for (const quint32 entry : ahead[i].media) media << listings[i].Entries()[entry].name.toString();
    EXPECT_EQ(media, e.media);
    std::vector<char> isNew{9};
    lookup.TakeAhead(ahead[i], isNew);
    EXPECT_EQ(isNew, e.isNew);
  }
  if (GetParam().knownFiles) {
    EXPECT_EQ(known.Remaining(), (QStringList{top + "gone.mp3", top + "A/Live.mp3"}));
  }
}

// A folder reached by a link is compared under the walk's path, not under
// the folder's own.
TEST(RefreshLookup, AFolderIsComparedUnderThePathItIsWalkedBy) {
  QTemporaryDir disk;
  const QString top = disk.filePath("M") + "/";
  putLookedUpFile(top + "B/x.mp3");
  putLookedUpFile(top + "B/y.mp3");
  KnownPaths known({SongAtPath(top + "B/x.mp3"), SongAtPath(top + "0 linked/y.mp3")});
  RefreshLookup lookup(TFileScannerThread::MediaMasks());
  lookup.SetKnown(&known);
  FolderListing listing;
  ASSERT_TRUE(listing.List(top + "B"));
  FolderKnownSongs ahead;
  lookup.LookUp(QString(top + "0 linked/"), listing, ahead);
  ASSERT_TRUE(ahead.found);
  std::vector<char> isNew;
  lookup.TakeAhead(ahead, isNew);
  EXPECT_EQ(isNew, (std::vector<char>{1, 0}));
  EXPECT_EQ(known.Remaining(), QStringList{top + "B/x.mp3"});
}
