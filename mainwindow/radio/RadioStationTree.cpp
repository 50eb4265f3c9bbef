/*
 * Keeps the radio stations as a two-level tree widget, where a node's depth tells its kind and a
 * station's playlist path travels in its item data. Build fills the tree from two lists, the
 * editing methods change single nodes and sort again, and Nodes reads the result back for writing.
 * The favourites group is recognised by its translated title alone, so the methods that treat it
 * specially compare against FavouritesTitle. Opening and closing groups is left to a signal
 * handler that follows the current item.
 */
#include "mainwindow/radio/RadioStationTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTreeWidget>

#include "core/FileSizeCaps.h"
#include "core/Translator.h"
#include "platform/files/RegularFile.h"
#include "platform/files/SavedFile.h"
#include "platform/log/Log.h"

namespace {
// The path sits in column 0 beside the shown text, under a role of its own, so it never appears on
// screen.
constexpr int kPathRole = Qt::UserRole;
constexpr int kIndentPixels = 30;

// Groups and stations in alphabetical order, letter case aside: "jazz radio" beside "Jazz FM".
class StationTreeItem : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;
  // Names equal but for case fall back to an exact comparison, so their order does not depend on
  // insertion: "JAZZ" sorts before "Jazz".
  bool operator<(const QTreeWidgetItem& other) const override {
    const int order = text(0).compare(other.text(0), Qt::CaseInsensitive);
    return order != 0 ? order < 0 : text(0) < other.text(0);
  }
};
}  // namespace

// The cleaned folders carry no trailing slash ("/data/" becomes "/data"), which the code that
// appends '/' to them relies on.
RadioStationTree::RadioStationTree(QTreeWidget& tree, QString appDir, QString dataDir)
    : tree_(tree), appDir_(QDir::cleanPath(appDir)), dataDir_(QDir::cleanPath(dataDir)) {
  // Read-only, no lines to the groups.
  tree_.setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree_.setRootIsDecorated(false);
  tree_.setIndentation(kIndentPixels);
  tree_.setHeaderHidden(true);
  // Auto-expanding: the chosen node's group opens and the group chosen before closes, so a
  // finger on a genre shows its stations without a second tap.
  QObject::connect(&tree_, &QTreeWidget::currentItemChanged, &tree_,
                   [](QTreeWidgetItem* current, QTreeWidgetItem* previous) {
                     // A station maps to its parent, a group to itself and null to null, so both
                     // ends of a change can be compared as groups.
                     const auto groupOf = [](QTreeWidgetItem* node) {
                       return node && node->parent() ? node->parent() : node;
                     };
                     QTreeWidgetItem* now = groupOf(current);
                     QTreeWidgetItem* before = groupOf(previous);
                     // Moving between two stations of one group leaves it open; only a change of
                     // group closes the old one.
                     if (before && before != now) before->setExpanded(false);
                     if (now) now->setExpanded(true);
                   });
}

QString RadioStationTree::FavouritesTitle() { return Translate(QString::fromLatin1(kFavouritesSection)); }

// Only the start of the text is tested: with the program in /app, "RadioStations/a.m3u" becomes
// "/app/RadioStations/a.m3u", and other paths come back unchanged.
QString RadioStationTree::ResolvedPath(const QString& path) const {
  if (path.startsWith(QStringLiteral("RadioStations"))) return appDir_ + QLatin1Char('/') + path;
  return path;
}

// Null and group nodes both give an empty path, as a path is stored on station nodes only.
QString RadioStationTree::PathOf(const QTreeWidgetItem* node) {
  return node ? node->data(0, kPathRole).toString() : QString();
}

bool RadioStationTree::IsStation(const QTreeWidgetItem* node) { return node && node->parent(); }

QTreeWidgetItem* RadioStationTree::groupNamed(const QString& name, Qt::CaseSensitivity sensitivity) const {
  for (int i = 0; i < tree_.topLevelItemCount(); ++i) {
    QTreeWidgetItem* group = tree_.topLevelItem(i);
    if (group->text(0).compare(name, sensitivity) == 0) return group;
  }
  return nullptr;
}

QTreeWidgetItem* RadioStationTree::addStationNode(QTreeWidgetItem* group, const QString& station,
                                                  const QString& path) {
  auto* node = new StationTreeItem(group, {station});
  node->setData(0, kPathRole, path);
  return node;
}

// The order comes from StationTreeItem's operator<, so nodes must be created as that type; a plain
// QTreeWidgetItem would compare by Qt's own rule.
void RadioStationTree::sort() { tree_.sortItems(0, Qt::AscendingOrder); }

void RadioStationTree::Build(const QList<RadioStationsFile::Group>& shipped,
                             const QList<RadioStationsFile::Group>& user) {
  // Repainting is held back until the tree is filled and sorted, so the half-built state is not
  // drawn.
  tree_.setUpdatesEnabled(false);
  tree_.clear();
  // Groups by their folded name, so a user's "jazz" joins the shipped "Jazz" without a walk of
  // the tree for every section.
  QHash<QString, QTreeWidgetItem*> groups;
  const auto groupFor = [&](const QString& name) {
    // operator[] inserts a null pointer for a new name, and the reference lets the next line fill
    // that slot. It must not be kept past another insertion, which may move the hash's entries.
    QTreeWidgetItem*& group = groups[name.toCaseFolded()];
    if (!group) group = new StationTreeItem(&tree_, {name});
    return group;
  };
  // Shipped groups first, so they keep their spelling when a user's group joins them.
  for (const QList<RadioStationsFile::Group>* groups : {&shipped, &user}) {
    for (const RadioStationsFile::Group& list : *groups) {
      // Favourites from both lists share the translated title, so they end up in a single group.
      QTreeWidgetItem* group = groupFor(list.favourites ? FavouritesTitle() : list.name);
      for (const RadioStationsFile::Station& station : list.stations) addStationNode(group, station.name, station.path);
    }
  }
  sort();
  tree_.setUpdatesEnabled(true);
  tree_.setEnabled(true);
  tree_.show();
}

QTreeWidgetItem* RadioStationTree::AddStation(const QString& genre, const QString& station, const QString& path) {
  QTreeWidgetItem* group = groupNamed(genre, Qt::CaseSensitive);
  if (!group) group = new StationTreeItem(&tree_, {genre});
  QTreeWidgetItem* node = addStationNode(group, station, path);
  sort();
  // Making the node current fires the handler set up in the constructor, which opens its group.
  tree_.setCurrentItem(node);
  return node;
}

bool RadioStationTree::AddToFavourites(QTreeWidgetItem* node) {
  const QString title = FavouritesTitle();
  // Groups, null and stations already in the favourites group are turned away before the disk is
  // touched.
  if (!IsStation(node) || node->parent()->text(0) == title) return false;
  const QString source = ResolvedPath(PathOf(node));
  const QString folder = dataDir_ + QLatin1Char('/') + QLatin1String(kFavouritesFolder);
  const bool folderIsNew = !QFileInfo(folder).isDir();
  if (folderIsNew && !QDir().mkpath(folder)) {
    Log::error(QStringLiteral("AddToFavorites: unable to create <%1>").arg(folder));
    return false;
  }
  // The copy keeps just the file name: "/app/RadioStations/a.m3u" is saved as "a.m3u" in the
  // favourites folder.
  const QString target = folder + QLatin1Char('/') + QFileInfo(source).fileName();
  // Read within the cap and only from a regular file: a station list may name anything.
  const RegularFile::Result read = RegularFile::Read(source, FileSizeCaps::kRadioStations);
  // Doubles as the failure flag: it is still empty after the chain below only when both the read
  // and the save succeeded. The tree is not changed before that is known.
  QString reason;
  if (!read.read())
    reason = read.status == RegularFile::Status::Missing ? QStringLiteral("no such file")
                                                         : RegularFile::RefusalText(source, read);
  else if (!SavedFile::Save(target, read.bytes, &reason))
    reason = SavedFile::FailureText(target, reason);
  if (!reason.isEmpty()) {
    Log::error(QStringLiteral("AddToFavorites: unable to copy <%1> to <%2>: %3").arg(source, target, reason));
    return false;
  }
  for (QTreeWidgetItemIterator it(&tree_); *it; ++it) {
    if (IsStation(*it) && PathOf(*it) == target) return false;  // already a favourite: the copy is renewed
  }
  QTreeWidgetItem* group = groupNamed(title, Qt::CaseSensitive);
  if (!group) group = new StationTreeItem(&tree_, {title});
  QTreeWidgetItem* favourite = addStationNode(group, node->text(0), target);
  sort();
  // Only the call that created the folder moves the selection, which opens the favourites group;
  // later additions leave the user's place in the tree alone.
  if (folderIsNew) tree_.setCurrentItem(favourite);
  return true;
}

bool RadioStationTree::Delete(QTreeWidgetItem* node) {
  if (!IsStation(node)) return false;
  // Taken before the node is deleted, since the path lives in it. The check below compares with a
  // '/' after the data folder, so with "/data" a file in "/database" does not count as inside. A
  // failed removal is logged and the node goes all the same.
  const QString path = ResolvedPath(PathOf(node));
  Log::message(QStringLiteral("Delete radio <") + path + QLatin1Char('>'));
  // Only the player's own copies go; a shipped playlist stays and its station is back next run.
  if (QDir::cleanPath(path).startsWith(dataDir_ + QLatin1Char('/')) && QFileInfo(path).isFile() &&
      !QFile::remove(path))
    Log::error(QStringLiteral("Delete radio: unable to delete <%1>").arg(path));
  // The parent must be fetched first: deleting the item also detaches it from its group, whose
  // child count then shows whether the group is empty.
  QTreeWidgetItem* group = node->parent();
  delete node;
  if (group->childCount() == 0) delete group;
  sort();
  return true;
}

QList<RadioStationsFile::Node> RadioStationTree::Nodes() const {
  const QString title = FavouritesTitle();
  QList<RadioStationsFile::Node> nodes;
  for (int i = 0; i < tree_.topLevelItemCount(); ++i) {
    const QTreeWidgetItem* group = tree_.topLevelItem(i);
    // The translated title is swapped for the fixed section name, so a list written in one
    // language is still recognised after a language change.
    const QString caption = group->text(0) == title ? QString::fromLatin1(kFavouritesSection) : group->text(0);
    // Level 0 marks a group, with an empty path; its stations follow at level 1 with theirs.
    nodes.append({0, caption, QString()});
    for (int j = 0; j < group->childCount(); ++j)
      nodes.append({1, group->child(j)->text(0), PathOf(group->child(j))});
  }
  return nodes;
}
