#pragma once
// A browse tree with a recording view, songs made to order and a check of the
// tree's counts and ownership that the tests run after every operation.

#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>
#include <vector>

#include "controls/TBrowseTree.h"

// Records what the tree asks of its control.
class RecordingView : public TBrowseTreeView {
 public:
  struct Selection {
    TQuivListItem* row;
    int subIndex;
  };

  void BeginUpdate() override { ++updates; }
  void EndUpdate() override { --updates; }
  void ListChanged() override { ++listChanges; }
  void Repaint() override { ++paints; }
  int CalculateItemHeight() override { return rowHeight; }
  int GetVisibleRowCount() override { return visibleRows; }
  int GetMarginRows() const override { return 1; }
  bool IsUpdating() const override { return updating; }
  void RestartToggleTimer() override { ++toggleTimerStarts; }
  void SubItemSelected(TQuivListItem* row, int subIndex, bool) override {
    selections.push_back({row, subIndex});
  }
  void Collapsed() override { ++collapses; }

  int updates = 0;
  int listChanges = 0;
  int paints = 0;
  int toggleTimerStarts = 0;
  int collapses = 0;
  int rowHeight = 50;
  int visibleRows = 4;
  bool updating = false;
  std::vector<Selection> selections;
};

inline TSongPtr makeSong(const QString& fileName, const QString& root, const QString& artist = QString(),
                         const QString& album = QString()) {
  return std::make_shared<TSong>(QStringLiteral("Title"), artist, album, fileName, QString(), QString(),
                                 QString(), root, 0, 0);
}

inline QStringList rowKeys(const TLibrary* library) {
  QStringList keys;
  for (const auto& entry : library->Items) keys << entry.text;
  return keys;
}

inline QStringList libraryNames(const TBrowseTree& tree) {
  QStringList names;
  for (const auto& entry : tree.GetLibraries()) names << entry.text;
  return names;
}

// The invariants every operation keeps: each count equals the song entries
// filed, the key indexes list exactly the filed rows and sub-items, sub rows
// exist only below the expanded row, every filed song is held by AllSongs and
// the shown sub-libraries' songs are all in "All".
inline void ExpectTreeConsistent(const TBrowseTree& tree) {
  const QSet<TSong*> owned = [&] {
    QSet<TSong*> set;
    for (const TSongPtr& song : tree.GetAllSongs()) set.insert(song.get());
    return set;
  }();
  QSet<TSong*> inAll;
  for (int l = 0; l < tree.GetLibraries().Count(); ++l) {
    const TLibrary* library = tree.GetLibraries().Objects(l);
    SCOPED_TRACE(library->Name.toStdString());
    int filed = 0;
    int filedRows = 0;
    for (int r = 0; r < library->Items.Count(); ++r) {
      const TQuivListItem* row = library->Items.Objects(r);
      if (row->IsSubRow) {
        EXPECT_TRUE(library->ExpandedRow >= 0 && r > library->ExpandedRow &&
                    r <=
                        library->ExpandedRow + library->Items.Objects(library->ExpandedRow)->SubItems.Count())
            << "a sub row outside the expanded row at " << r;
        continue;
      }
      ++filedRows;
      EXPECT_EQ(library->RowsByKey.value(FoldedKey(library->Items.Strings(r))), row);
      EXPECT_FALSE(row->SubItems.IsEmpty()) << "an empty row survived";
      for (const auto& sub : row->SubItems) {
        EXPECT_EQ(row->FindSubItem(sub.text), sub.object);
        EXPECT_EQ(sub.object->Row, row);
        EXPECT_FALSE(sub.object->Songs.isEmpty()) << "an empty sub-item survived";
        filed += sub.object->Songs.size();
        for (const TSongPtr& song : sub.object->Songs) {
          if (l == 0) inAll.insert(song.get());
          EXPECT_TRUE(owned.contains(song.get()))
              << "filed but not in AllSongs: " << song->GetFileName().toStdString();
        }
      }
    }
    EXPECT_EQ(library->SongCount, filed);
    EXPECT_EQ(library->RowsByKey.size(), filedRows);
    EXPECT_LT(library->SelectedRow, std::max(1, int(library->Items.Count())));
  }
  const bool hasAll = !tree.GetLibraries().IsEmpty() && tree.GetLibraries().Strings(0) == tree.AllText;
  for (int l = 1; hasAll && l < tree.GetLibraries().Count(); ++l) {
    const TLibrary* library = tree.GetLibraries().Objects(l);
    if (!library->Visible) continue;
    for (const auto& row : library->Items) {
      if (row.object->IsSubRow) continue;
      for (const auto& sub : row.object->SubItems) {
        for (const TSongPtr& song : sub.object->Songs) EXPECT_TRUE(inAll.contains(song.get()));
      }
    }
  }
  if (tree.GetCurrentLibrary() != nullptr) {
    ASSERT_GE(tree.GetSelectedSubLibrary(), 0);
    ASSERT_LT(tree.GetSelectedSubLibrary(), tree.GetLibraries().Count());
    EXPECT_EQ(tree.GetLibraries().Objects(tree.GetSelectedSubLibrary()), tree.GetCurrentLibrary());
  } else {
    EXPECT_EQ(tree.GetSelectedSubLibrary(), -1);
  }
}

// The whole filed shape of a tree in one text: sub-libraries with their
// counts, rows, sub-items with their flags and songs in order, AllSongs and
// the update texts.
inline QString DumpTree(const TBrowseTree& tree) {
  QStringList out;
  for (const auto& libraryEntry : tree.GetLibraries()) {
    const TLibrary* library = libraryEntry.object;
    out << QString("[%1] %2 songs").arg(libraryEntry.text).arg(library->SongCount);
    for (const auto& rowEntry : library->Items) {
      out << "  " + rowEntry.text + " = " + rowEntry.object->Name;
      for (const auto& subEntry : rowEntry.object->SubItems) {
        QStringList songs;
        for (const TSongPtr& song : subEntry.object->Songs) songs << song->GetFileName();
        out << QString("    %1 = %2%3: %4")
                   .arg(subEntry.text, subEntry.object->Name, subEntry.object->Various ? " (various)" : "",
                        songs.join(", "));
      }
    }
  }
  QStringList all;
  for (const TSongPtr& song : tree.GetAllSongs()) all << song->GetFileName();
  out << "all: " + all.join(", ");
  out << QStringList{tree.UpdateArtist, tree.UpdateAlbum, tree.UpdateTitle, QString::number(tree.UpdateCount)}
             .join(" / ");
  return out.join('\n');
}
