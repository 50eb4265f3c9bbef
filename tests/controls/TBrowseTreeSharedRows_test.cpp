// "All" lists a shown sub-library's rows themselves rather than copies of
// them. Whatever is done to the tree then, it reads as the tree of the
// song-by-song copy (which the detailed log takes, and which never shares),
// and a shared row is changed for one side only after "All" got its own copy.

#include <gtest/gtest.h>

#include <QSet>
#include <functional>
#include <memory>
#include <vector>

#include "core/DisplayNames.h"
#include "platform/log/Log.h"
#include "tests/controls/BrowseTreeFixture.h"

namespace {

// The detailed log on for a scope: showing then copies song by song.
class SongBySongCopy {
 public:
  SongBySongCopy() { Log::setDebugSwitches(true, true); }
  ~SongBySongCopy() { Log::setDebugSwitches(false, false); }
  SongBySongCopy(const SongBySongCopy&) = delete;
  SongBySongCopy& operator=(const SongBySongCopy&) = delete;
};

struct SharedRowsLayout {
  bool showSubItems, grouped;
};

// Files a song as the layout files it: a grouped list by album, then artist.
void fileSong(TBrowseTree& tree, const QString& artist, const QString& album, const TSongPtr& song) {
  if (tree.Grouped) {
    tree.AddSong(album, artist, song);
  } else {
    tree.AddSong(artist, album, song);
  }
}

// A library of many small folders, as a large venue's collection often is:
// folders of two or three songs, ten folders an artist (filed in the reverse
// order of their names, so expanding an artist's row sorts it), under root
// "Music"; every 50th folder has a twin in root "Other" (the same artist and
// album).
struct ManyFolders {
  struct Filing {
    QString artist, album;
    TSongPtr song;
  };
  std::vector<Filing> filings;

  explicit ManyFolders(int folders) {
    for (int folder = 0; folder < folders; ++folder) {
      const QString artist = QStringLiteral("Artist %1").arg(folder / 10, 3, 10, QChar(u'0'));
      const QString album = QStringLiteral("Album %1").arg(folder / 10 * 10 + 9 - folder % 10, 4, 10, QChar(u'0'));
      const int songs = 2 + folder % 2;
      for (int track = 0; track < songs; ++track) add(artist, album, QStringLiteral("Music"), track);
      if (folder % 50 == 7) add(artist, album, QStringLiteral("Other"), 0);
    }
  }
  void add(const QString& artist, const QString& album, const QString& root, int track) {
    const QString path = QStringLiteral("/%1/%2/%3/%4.mp3").arg(root, artist, album).arg(track);
    filings.push_back({artist, album, makeSong(path, root, artist, album)});
  }
  void fileInto(TBrowseTree& tree, const SharedRowsLayout& layout) const {
    tree.ShowSubItems = layout.showSubItems;
    tree.Grouped = layout.grouped;
    for (const char* name : {"All", "Music", "Other"}) tree.AddSubLibrary(QString::fromLatin1(name), -1);
    tree.BeginFiling(int(filings.size()));
    for (const Filing& filing : filings) fileSong(tree, filing.artist, filing.album, filing.song);
    tree.EndFiling();
    // As the player's start sorts the library before it shows the roots.
    tree.SortLibrary();
  }
};

// Rows of "All" that are the very rows of another sub-library.
int sharedRowCount(const TBrowseTree& tree) {
  QSet<const TQuivListItem*> others;
  for (int l = 1; l < tree.GetLibraries().Count(); ++l) {
    for (const auto& row : tree.GetLibraries().Objects(l)->Items) others.insert(row.object);
  }
  int shared = 0;
  for (const auto& row : tree.GetLibraries().Objects(0)->Items) shared += others.contains(row.object) ? 1 : 0;
  return shared;
}

const SharedRowsLayout kSharedRowsLayouts[] = {{false, false}, {true, false}, {false, true}};

}  // namespace

// Shown in "All", a library of small folders is listed once: every row of
// "All" that only one sub-library fills is that sub-library's row, and the
// tree reads row by row, caption by caption and song by song as the copy.
TEST(BrowseTreeSharedRows, AShownLibraryOfSmallFoldersIsListedOnceAndReadsAsItsCopy) {
  SetFirstLetterToUppercase(false);
  const ManyFolders library(400);
  for (const SharedRowsLayout& layout : kSharedRowsLayouts) {
    SCOPED_TRACE(testing::Message() << "sub-items " << layout.showSubItems << ", grouped " << layout.grouped);
    // A control in its update mode, as while a library loads: showing expands no row.
    RecordingView view;
    view.updating = true;
    TBrowseTree shared(&view), copied(&view);
    library.fileInto(shared, layout);
    library.fileInto(copied, layout);
    shared.ShowSubLibrary(1, true);
    {
      const SongBySongCopy songBySong;
      copied.ShowSubLibrary(1, true);
    }
    EXPECT_EQ(DumpTree(shared).toStdString(), DumpTree(copied).toStdString());
    ExpectTreeConsistent(shared);
    EXPECT_EQ(sharedRowCount(copied), 0);
    EXPECT_EQ(sharedRowCount(shared), shared.GetLibraries().Objects(1)->Items.Count());
    // "All" had no row: it takes the sub-library's row list itself, and lets
    // go of it at once when the sub-library is hidden (as at the exit).
    EXPECT_TRUE(shared.GetLibraries().Objects(0)->Items.SharesEntriesWith(shared.GetLibraries().Objects(1)->Items));
    for (const bool show : {false, true}) {
      shared.ShowSubLibrary(1, show);
      {
        const SongBySongCopy songBySong;
        copied.ShowSubLibrary(1, show);
      }
      EXPECT_EQ(DumpTree(shared).toStdString(), DumpTree(copied).toStdString());
      EXPECT_EQ(shared.GetLibraries().Objects(0)->SelectedRow, copied.GetLibraries().Objects(0)->SelectedRow);
      ExpectTreeConsistent(shared);
    }
    EXPECT_TRUE(shared.GetLibraries().Objects(0)->Items.SharesEntriesWith(shared.GetLibraries().Objects(1)->Items));

    // "Other" merges into the rows it meets: those are "All"'s own from then on.
    shared.ShowSubLibrary(2, true);
    {
      const SongBySongCopy songBySong;
      copied.ShowSubLibrary(2, true);
    }
    EXPECT_EQ(DumpTree(shared).toStdString(), DumpTree(copied).toStdString());
    ExpectTreeConsistent(shared);
    EXPECT_EQ(sharedRowCount(shared), shared.GetLibraries().Objects(1)->Items.Count() -
                                          shared.GetLibraries().Objects(2)->Items.Count());
    EXPECT_FALSE(shared.GetLibraries().Objects(0)->Items.SharesEntriesWith(shared.GetLibraries().Objects(1)->Items));
  }
}

// Every change that reaches a shared row, in turn: both trees stay the same,
// counts and indexes hold, and songs are let go exactly once at the end.
TEST(BrowseTreeSharedRows, ChangesToSharedRowsLeaveTheTreeOfTheCopy) {
  SetFirstLetterToUppercase(false);
  const ManyFolders library(60);
  // Folder 3 (album 6) holds songs 7 to 9, folder 4 (album 5) songs 10 and 11,
  // folder 5 songs 12 to 14.
  const auto song = [&](int index) { return library.filings[size_t(index)].song; };
  // keepsShared: the change takes a song out of a shared row that keeps
  // others, which both sides see alike: "All" still lists the row itself.
  const struct Change {
    const char* what;
    std::function<void(TBrowseTree&)> change;
    bool keepsShared = false;
  } changes[] = {
      {"a song of a folder of three goes", [&](TBrowseTree& tree) { tree.RemoveSong(song(9), true); }, true},
      {"a folder's last songs go",
       [&](TBrowseTree& tree) {
         tree.RemoveSong(song(10), false);
         tree.RemoveSong(song(11), true);
       }},
      {"a song comes back to its folder",
       [&](TBrowseTree& tree) { fileSong(tree, "Artist 000", "Album 0006", song(9)); }},
      {"a song goes to another folder's row",
       [&](TBrowseTree& tree) {
         tree.RemoveSong(song(12), true);
         fileSong(tree, "Artist 001", "Album 0010", song(12));
       }},
      {"another root's song meets a shared row once that root is shown",
       [&](TBrowseTree& tree) {
         tree.ShowSubLibrary(2, true);
         fileSong(tree, "Artist 002", "Album 0020", makeSong("/Other/late.mp3", "Other", "a", "b"));
       }},
      {"a row of All is expanded and collapsed",
       [](TBrowseTree& tree) {
         tree.ChooseSubLibrary(0);
         tree.SetSelection(5, 0);
         tree.CollapseAll(tree.GetCurrentLibrary());
       }},
      {"a row of its own sub-library is expanded",
       [](TBrowseTree& tree) {
         tree.ChooseSubLibrary(1);
         tree.SetSelection(6, 1);
       }},
      {"hidden", [](TBrowseTree& tree) { tree.ShowSubLibrary(1, false); }},
      {"shown again", [](TBrowseTree& tree) { tree.ShowSubLibrary(1, true); }},
      {"a song of a shared row goes after showing again",
       [&](TBrowseTree& tree) { tree.RemoveSong(song(21), true); }, true},
  };
  // How the run ends: each sub-library operation that lets rows go.
  const struct End {
    const char* what;
    std::function<void(TBrowseTree&)> end;
  } ends[] = {
      {"cleared", [](TBrowseTree& tree) { tree.ClearSubLibrary(1); }},
      {"removed", [](TBrowseTree& tree) { tree.RemoveSubLibrary(1, true); }},
      {"All removed", [](TBrowseTree& tree) { tree.RemoveSubLibrary(0, true); }},
      {"everything cleared", [](TBrowseTree& tree) { tree.Clear(true); }},
      {"left to the tree's end", [](TBrowseTree&) {}},
  };
  for (const SharedRowsLayout& layout : kSharedRowsLayouts) {
    for (const End& end : ends) {
      SCOPED_TRACE(testing::Message() << "sub-items " << layout.showSubItems << ", grouped " << layout.grouped
                                      << ", " << end.what);
      RecordingView sharedView, copiedView;
      auto shared = std::make_unique<TBrowseTree>(&sharedView);
      auto copied = std::make_unique<TBrowseTree>(&copiedView);
      library.fileInto(*shared, layout);
      library.fileInto(*copied, layout);
      const auto both = [&](const char* what, const std::function<void(TBrowseTree&)>& change) {
        SCOPED_TRACE(what);
        change(*shared);
        {
          const SongBySongCopy songBySong;
          change(*copied);
        }
        ASSERT_EQ(DumpTree(*shared).toStdString(), DumpTree(*copied).toStdString());
        ExpectTreeConsistent(*shared);
        for (int l = 0; l < shared->GetLibraries().Count(); ++l) {
          const TLibrary* mine = shared->GetLibraries().Objects(l);
          const TLibrary* theirs = copied->GetLibraries().Objects(l);
          EXPECT_EQ(mine->SelectedRow, theirs->SelectedRow) << mine->Name.toStdString();
          EXPECT_EQ(mine->ExpandedRow, theirs->ExpandedRow) << mine->Name.toStdString();
        }
      };
      both("shown", [](TBrowseTree& tree) { tree.ShowSubLibrary(1, true); });
      ASSERT_GT(sharedRowCount(*shared), 0);
      for (const Change& change : changes) {
        const int sharedBefore = sharedRowCount(*shared);
        both(change.what, change.change);
        if (change.keepsShared) EXPECT_EQ(sharedRowCount(*shared), sharedBefore) << change.what;
      }
      both(end.what, end.end);
      shared.reset();
      copied.reset();
      for (const ManyFolders::Filing& filing : library.filings)
        EXPECT_EQ(filing.song.use_count(), 1) << filing.song->GetFileName().toStdString();
    }
  }
}

// A grouped row whose sub-item met two spellings of its artist is listed by
// "All" as a copy of its own, so "All" cannot take the row list itself: a
// showing that finds such a row first, midway or last leaves no song marked
// as shared, and the tree still reads as the song-by-song copy, through a
// hiding and a showing again and the removal of songs around the row.
TEST(BrowseTreeSharedRows, ARowThatCannotBeSharedLeavesTheTreeOfTheCopy) {
  SetFirstLetterToUppercase(false);
  const SharedRowsLayout grouped{false, true};
  // The albums of the first, a middle and the last row in sorted order.
  for (const char* album : {"Album 0000", "Album 0205", "Album 0399"}) {
    SCOPED_TRACE(album);
    ManyFolders library(400);
    const int folder = QString::fromLatin1(album).mid(6).toInt();
    const QString artist = QStringLiteral("artist %1").arg(folder / 10, 3, 10, QChar(u'0'));
    library.add(artist, QString::fromLatin1(album), QStringLiteral("Music"), 7);
    RecordingView view;
    view.updating = true;
    TBrowseTree shared(&view), copied(&view);
    library.fileInto(shared, grouped);
    library.fileInto(copied, grouped);
    const auto both = [&](const char* what, const std::function<void(TBrowseTree&)>& change) {
      SCOPED_TRACE(what);
      change(shared);
      {
        const SongBySongCopy songBySong;
        change(copied);
      }
      ASSERT_EQ(DumpTree(shared).toStdString(), DumpTree(copied).toStdString());
      ExpectTreeConsistent(shared);
    };
    both("shown", [](TBrowseTree& tree) { tree.ShowSubLibrary(1, true); });
    EXPECT_FALSE(shared.GetLibraries().Objects(0)->Items.SharesEntriesWith(shared.GetLibraries().Objects(1)->Items));
    EXPECT_EQ(shared.GetLibraries().Objects(0)->SongCount, int(library.filings.size()) - 8);
    both("hidden", [](TBrowseTree& tree) { tree.ShowSubLibrary(1, false); });
    both("shown again", [](TBrowseTree& tree) { tree.ShowSubLibrary(1, true); });
    both("songs removed", [&](TBrowseTree& tree) {
      for (const qsizetype at : {qsizetype(0), qsizetype(folder) * 5 / 2, qsizetype(library.filings.size()) - 1})
        tree.RemoveSong(library.filings[size_t(at)].song, true);
    });
  }
}
