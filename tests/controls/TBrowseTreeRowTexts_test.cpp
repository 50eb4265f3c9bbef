// A list of folders (a row an artist's album, one sub-item under the row's
// key) keeps each row's key once: the sub-item's caption is the end of that
// very text. Filed as the import files, shown in "All", changed on one side
// and refiled, the rows still read as keys, names and captions of their own.

#include <gtest/gtest.h>

#include <span>
#include <thread>
#include <vector>

#include "core/DisplayNames.h"
#include "platform/memory/HugePageSlabs.h"
#include "tests/controls/BrowseTreeFixture.h"

namespace {

struct FolderOfSongs {
  QString artist, album;
  std::vector<TSongPtr> songs;
};

// Folders of two or three songs, a few a artist, each under root "Music".
std::vector<FolderOfSongs> smallFolders(int count) {
  std::vector<FolderOfSongs> folders;
  for (int f = 0; f < count; ++f) {
    FolderOfSongs folder{QStringLiteral("Artist %1").arg(f / 3, 4, 10, QChar(u'0')),
                         QStringLiteral("Album %1").arg(f, 5, 10, QChar(u'0')),
                         {}};
    for (int s = 0; s < 2 + f % 2; ++s) {
      folder.songs.push_back(makeSong(QStringLiteral("/m/%1/%2/%3.mp3").arg(folder.artist, folder.album).arg(s),
                                      QStringLiteral("Music"), folder.artist, folder.album));
    }
    folders.push_back(std::move(folder));
  }
  return folders;
}

// Each folder's row in library as it must read, and its caption in its key's memory.
void expectFolderRows(const TLibrary* library, const std::vector<FolderOfSongs>& folders) {
  ASSERT_EQ(library->Items.Count(), int(folders.size()));
  for (int r = 0; r < library->Items.Count(); ++r) {
    const FolderOfSongs& folder = folders[size_t(r)];
    const QString& key = library->Items.Strings(r);
    const TQuivListItem* row = library->Items.Objects(r);
    SCOPED_TRACE(key.toStdString());
    EXPECT_EQ(key, folder.artist + folder.album);
    EXPECT_EQ(row->Name, folder.artist);
    ASSERT_EQ(row->SubItems.Count(), 1);
    EXPECT_EQ(row->SubItems.Strings(0), key);
    const TQuivListSubItem* sub = row->SubItems.Objects(0);
    EXPECT_EQ(sub->Name, folder.album);
    EXPECT_EQ(sub->Name.utf16()[sub->Name.size()], 0);
    // No text of its own: it ends the key the sub-item is filed under.
    const QString& subKey = row->SubItems.Strings(0);
    EXPECT_EQ(sub->Name.constData(), subKey.constData() + subKey.size() - sub->Name.size());
    ASSERT_EQ(sub->Songs.size(), qsizetype(folder.songs.size()));
    for (size_t s = 0; s < folder.songs.size(); ++s) EXPECT_EQ(sub->Songs[qsizetype(s)], folder.songs[s]);
  }
}

TEST(BrowseTreeRowTexts, FolderRowsKeepOneTextForKeyAndCaptionWhateverTheirHistory) {
  SetFirstLetterToUppercase(false);
  const std::vector<FolderOfSongs> folders = smallFolders(40);
  enum class Filing { kSongBySong, kImportRuns };
  for (const Filing how : {Filing::kSongBySong, Filing::kImportRuns}) {
    SCOPED_TRACE(how == Filing::kSongBySong ? "song by song" : "as the import");
    RecordingView view;
    view.updating = true;
    TBrowseTree tree(&view);
    tree.ShowSubItems = false;
    tree.AddSubLibrary(QStringLiteral("All"), -1);
    tree.AddSubLibrary(QStringLiteral("Music"), -1);
    tree.BeginFiling(int(folders.size() * 3));
    for (const FolderOfSongs& folder : folders) {
      if (how == Filing::kSongBySong) {
        for (const TSongPtr& song : folder.songs) tree.AddSong(folder.artist, folder.album, song);
      } else {
        std::vector<TSongPtr> run = folder.songs;
        tree.FileSongs(folder.artist, folder.album, std::span<TSongPtr>(run));
      }
    }
    tree.EndFiling();
    tree.SortLibrary();
    expectFolderRows(tree.GetLibraries().Objects(1), folders);
    // The names are the tree's own texts, not the loader's, one for an artist's folders in a row.
    const TLibrary* music = tree.GetLibraries().Objects(1);
    for (int r = 0; r < music->Items.Count(); ++r) {
      const QString& name = music->Items.Objects(r)->Name;
      EXPECT_FALSE(name.isSharedWith(folders[size_t(r)].artist)) << r;
      if (r > 0 && folders[size_t(r)].artist == folders[size_t(r) - 1].artist) {
        EXPECT_TRUE(name.isSharedWith(music->Items.Objects(r - 1)->Name)) << r;
      }
    }

    // "All" lists the same rows; a song added to one of them gives "All" a copy of it.
    tree.ShowSubLibrary(1, true);
    expectFolderRows(tree.GetLibraries().Objects(0), folders);
    std::vector<FolderOfSongs> grown = folders;
    grown[5].songs.push_back(makeSong(QStringLiteral("/m/five.mp3"), QStringLiteral("Music"), grown[5].artist,
                                      grown[5].album));
    tree.AddSong(grown[5].artist, grown[5].album, grown[5].songs.back());
    EXPECT_NE(tree.GetLibraries().Objects(0)->Items.Objects(5), tree.GetLibraries().Objects(1)->Items.Objects(5));
    expectFolderRows(tree.GetLibraries().Objects(0), grown);
    expectFolderRows(tree.GetLibraries().Objects(1), grown);
    ExpectTreeConsistent(tree);

    // A folder emptied and filled again gets a row of the same texts.
    std::vector<FolderOfSongs> refiled = grown;
    for (const TSongPtr& song : refiled[7].songs) ASSERT_TRUE(tree.RemoveSong(song, false));
    for (const TSongPtr& song : refiled[7].songs) tree.AddSong(refiled[7].artist, refiled[7].album, song, true);
    expectFolderRows(tree.GetLibraries().Objects(1), refiled);
    ExpectTreeConsistent(tree);
  }
}

// Rows and sub-items a loading library makes come from the loading thread's
// slab; taking songs out, dropping a sub-library and clearing give every one
// of them back, so the slab goes back to the system once the thread is done.
TEST(BrowseTreeRowTexts, RowsMadeWhileALibraryLoadsAreGivenBackWithIt) {
  if (!HugePageSlabs::Enabled()) GTEST_SKIP() << "slabs are off where memory is checked";
  SetFirstLetterToUppercase(false);
  const std::vector<FolderOfSongs> folders = smallFolders(3000);
  for (const bool showSubItems : {false, true}) {
    SCOPED_TRACE(showSubItems ? "albums under artists" : "folders");
    const std::size_t slabsBefore = HugePageSlabs::LiveSlabs();
    {
      RecordingView view;
      view.updating = true;
      TBrowseTree tree(&view);
      tree.ShowSubItems = showSubItems;
      tree.AddSubLibrary(QStringLiteral("All"), -1);
      tree.AddSubLibrary(QStringLiteral("Music"), -1);
      std::thread loading([&] {
        tree.BeginFiling(int(folders.size() * 3));
        for (const FolderOfSongs& folder : folders) {
          std::vector<TSongPtr> run = folder.songs;
          tree.FileSongs(folder.artist, folder.album, std::span<TSongPtr>(run));
        }
        tree.EndFiling();
      });
      loading.join();
      EXPECT_GT(HugePageSlabs::LiveSlabs(), slabsBefore);
      tree.SortLibrary();
      tree.ShowSubLibrary(1, true);
      // Some go one by one (a row copied for "All" on the way), the rest with the sub-library.
      tree.AddSong(folders[4].artist, folders[4].album,
                   makeSong(QStringLiteral("/m/new.mp3"), QStringLiteral("Music"), folders[4].artist,
                            folders[4].album));
      for (size_t f = 0; f < folders.size(); f += 7) {
        for (const TSongPtr& song : folders[f].songs) ASSERT_TRUE(tree.RemoveSong(song, true));
      }
      ExpectTreeConsistent(tree);
      tree.RemoveSubLibrary(1, true);
      ExpectTreeConsistent(tree);
    }
    EXPECT_EQ(HugePageSlabs::LiveSlabs(), slabsBefore);
  }
}

}  // namespace
