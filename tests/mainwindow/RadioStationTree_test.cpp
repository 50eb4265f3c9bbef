// The station tree: built from both lists, favourites copied into the data folder, stations added
// and deleted, and read back in tree order for the user's list.

#include "mainwindow/radio/RadioStationTree.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "platform/log/Log.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TreeWidgetText.h"

namespace {

using Group = RadioStationsFile::Group;
using Station = RadioStationsFile::Station;

// Looks through every top-level node with this text, so a second group of the same name is still
// searched when the first lacks the station. Captions are compared case-sensitively, and the
// result is null when nothing matches.
QTreeWidgetItem* stationNamed(QTreeWidget& tree, const QString& group, const QString& name) {
  for (int i = 0; i < tree.topLevelItemCount(); ++i) {
    QTreeWidgetItem* node = tree.topLevelItem(i);
    if (node->text(0) != group) continue;
    for (int j = 0; j < node->childCount(); ++j)
      if (node->child(j)->text(0) == name) return node->child(j);
  }
  return nullptr;
}

class RadioStationTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder FavoriteRadioStations is not made here, so a favourite can only be copied if the
    // tree code creates it.
    for (const char* folder : {"RadioStations/Lounge", "RadioStations/Chill"}) QDir(app.path()).mkpath(folder);
    QDir(data.path()).mkpath("Radiostations/Rock");
    // Both shipped playlists are named a.pls but hold different streams. The favourites test needs
    // this clash to tell from the bytes which one was copied last.
    writeFileBytes(app.filePath("RadioStations/Lounge/a.pls"), "[playlist]\nFile1=http://lounge/a\n");
    writeFileBytes(app.filePath("RadioStations/Chill/a.pls"), "[playlist]\nFile1=http://chill/a\n");
    writeFileBytes(data.filePath("Radiostations/Rock/mine.pls"), "[playlist]\nFile1=http://rock/mine\n");
    // Shipped paths are relative to the program folder. Blue's path "unknown" names no file, which
    // makes it the station without a playlist.
    const QList<Group> shipped = {
        {QStringLiteral("Lounge"), false, {{QStringLiteral("Lounge One"), QStringLiteral("RadioStations/Lounge/a.pls")}}},
        {QStringLiteral("Chill"), false, {{QStringLiteral("Chill One"), QStringLiteral("RadioStations/Chill/a.pls")}}},
        {QStringLiteral("Jazz"), false, {{QStringLiteral("Blue"), QStringLiteral("unknown")}}},
    };
    // User paths are absolute and lie in the data folder. "jazz" differs from the shipped "Jazz"
    // only in case, so the two must merge. Of these playlists only mine.pls exists on disk.
    const QList<Group> user = {
        {QStringLiteral("jazz"), false, {{QStringLiteral("after hours"), data.filePath("Radiostations/jazz/b.pls")}}},
        {QStringLiteral("Rock"), false, {{QStringLiteral("Mine"), data.filePath("Radiostations/Rock/mine.pls")}}},
        {QStringLiteral("--- Meine Favoriten"), true, {{QStringLiteral("Kept"), data.filePath("FavoriteRadioStations/k.pls")}}},
    };
    stations.Build(shipped, user);
  }

  QTemporaryDir app;
  QTemporaryDir data;
  QTreeWidget tree;
  // Declared last because it is built from the tree and both folder paths, and so is also
  // destroyed before them.
  RadioStationTree stations{tree, app.path(), data.path()};
};

TEST_F(RadioStationTreeTest, BothListsMeetInOneSortedTree) {
  // The favourites group leads and shows a fixed caption instead of the "--- Meine Favoriten" it
  // was given. Sorting ignores case: by character code "Blue" would come before "after hours".
  EXPECT_EQ(treeText(tree), (QStringList{"--- Your Favorite Radio Stations ---: Kept", "Chill: Chill One",
                                         "Jazz: after hours,Blue", "Lounge: Lounge One", "Rock: Mine"}));
  // A relative path is completed with the program folder, while "unknown" comes back untouched
  // instead of turning into a file name.
  EXPECT_EQ(stations.ResolvedPath(QStringLiteral("RadioStations/Lounge/a.pls")),
            app.path() + QStringLiteral("/RadioStations/Lounge/a.pls"));
  EXPECT_EQ(stations.ResolvedPath(QStringLiteral("unknown")), QStringLiteral("unknown"));
  EXPECT_FALSE(tree.rootIsDecorated());
  EXPECT_EQ(tree.indentation(), 30);
  // Auto-expanding: choosing a station opens its group and closes the group chosen before.
  tree.setCurrentItem(stationNamed(tree, "Jazz", "Blue"));
  // Indexes follow the sorted order: 0 favourites, 1 Chill, 2 Jazz, 3 Lounge, 4 Rock.
  EXPECT_TRUE(tree.topLevelItem(2)->isExpanded());
  tree.setCurrentItem(tree.topLevelItem(4));
  EXPECT_FALSE(tree.topLevelItem(2)->isExpanded());
  EXPECT_TRUE(tree.topLevelItem(4)->isExpanded());
}

TEST_F(RadioStationTreeTest, AStationAddedJoinsItsGenreAndIsSelected) {
  QTreeWidgetItem* added = stations.AddStation(QStringLiteral("Rock"), QStringLiteral("Alpha"), QStringLiteral("/r/a.pls"));
  stations.AddStation(QStringLiteral("Blues"), QStringLiteral("Zeta"), QStringLiteral("/r/z.pls"));
  // Compares the whole filtered list, so a second Rock group beside the first would fail here too.
  EXPECT_EQ(treeText(tree).filter(QStringLiteral("Rock")), QStringList{"Rock: Alpha,Mine"});
  EXPECT_TRUE(treeText(tree).contains(QStringLiteral("Blues: Zeta")));
  // Read only after the second insertion: the returned node must stay valid while other stations
  // are added and sorted in.
  EXPECT_EQ(RadioStationTree::PathOf(added), QStringLiteral("/r/a.pls"));
  // The selection follows the latest addition, here Zeta, even though its group had to be created
  // first.
  EXPECT_EQ(tree.currentItem()->text(0), QStringLiteral("Zeta"));
}

TEST_F(RadioStationTreeTest, FavouritesCopyThePlaylistOnceAndRenewTheCopy) {
  // The copy takes the playlist's file name, a.pls, and not the station's caption "Lounge One".
  // That is why two stations can meet in one copy.
  const QString copy = data.filePath("FavoriteRadioStations/a.pls");
  // A shipped station: its playlist is found in the program folder and copied.
  ASSERT_TRUE(stations.AddToFavourites(stationNamed(tree, "Lounge", "Lounge One")));
  EXPECT_EQ(readFileBytes(copy), QByteArray("[playlist]\nFile1=http://lounge/a\n"));
  EXPECT_EQ(treeText(tree).first(), QStringLiteral("--- Your Favorite Radio Stations ---: Kept,Lounge One"));
  EXPECT_EQ(RadioStationTree::PathOf(tree.currentItem()), copy) << "the new folder's first favourite is selected";

  // The same file name from another group renews the copy and adds no node.
  EXPECT_FALSE(stations.AddToFavourites(stationNamed(tree, "Chill", "Chill One")));
  // The false result above means that no node was added, not that nothing was copied: the bytes
  // have changed from the Lounge stream to the Chill one.
  EXPECT_EQ(readFileBytes(copy), QByteArray("[playlist]\nFile1=http://chill/a\n"));
  EXPECT_EQ(tree.topLevelItem(0)->childCount(), 2);

  // A station of the favourites group itself does nothing.
  EXPECT_FALSE(stations.AddToFavourites(stationNamed(tree, "--- Your Favorite Radio Stations ---", "Kept")));
  // Nor does a group, or a station whose playlist is gone.
  EXPECT_FALSE(stations.AddToFavourites(tree.topLevelItem(1)));
  EXPECT_FALSE(stations.AddToFavourites(stationNamed(tree, "Jazz", "Blue")));
  // Still Kept and Lounge One: none of the three refused calls left a node behind.
  EXPECT_EQ(tree.topLevelItem(0)->childCount(), 2);
}

TEST_F(RadioStationTreeTest, DeletingRemovesOnlyThePlayersOwnFilesAndEmptyGroups) {
  struct Case {
    const char* group;
    const char* station;
    QString file;
    bool fileStays;
  };
  // One playlist lies in the data folder and goes with its node, the other in the program folder
  // and stays. Each group holds a single station, so deleting it must remove the group as well.
  const Case cases[] = {
      {"Rock", "Mine", data.filePath("Radiostations/Rock/mine.pls"), false},
      {"Lounge", "Lounge One", app.filePath("RadioStations/Lounge/a.pls"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.station);
    // Emptied for each case, so that a line from the case before cannot satisfy the check below.
    Log::memory().clear();
    ASSERT_TRUE(stations.Delete(stationNamed(tree, c.group, c.station)));
    EXPECT_EQ(QFileInfo::exists(c.file), c.fileStays);
    // The line with the full path is expected in both cases, also when only the node goes and the
    // file stays.
    EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("Delete radio <") + c.file + QLatin1Char('>')));
    EXPECT_TRUE(treeText(tree).filter(QLatin1String(c.group)).isEmpty()) << "its last station took the group";
  }
  EXPECT_FALSE(stations.Delete(tree.topLevelItem(0))) << "a group is no station";
}

TEST_F(RadioStationTreeTest, NodesListTheTreeWithTheFavouritesUnderTheirOwnSection) {
  // The list is flat: a group has level 0 and its stations follow it, so nodes[1] is the first
  // station of the favourites.
  const QList<RadioStationsFile::Node> nodes = stations.Nodes();
  ASSERT_FALSE(nodes.isEmpty());
  EXPECT_EQ(nodes[0].level, 0);
  EXPECT_EQ(nodes[0].caption, QStringLiteral("--- Your Favorite Radio Stations ---"));
  EXPECT_EQ(nodes[1].caption, QStringLiteral("Kept"));
  // Text keeps only stations whose path lies in the data folder. Lounge One has a program path, so
  // its group ends up without stations and is left out entirely.
  const QByteArray text = RadioStationsFile::Text(nodes, data.path());
  // The user's "jazz" joined the shipped group and is written under its name.
  EXPECT_TRUE(text.contains("[Jazz]\r\nafter hours=")) << text.constData();
  EXPECT_FALSE(text.contains("[jazz]")) << text.constData();
  EXPECT_FALSE(text.contains("Lounge")) << "shipped stations are never written";
}

}  // namespace
