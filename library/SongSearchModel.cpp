/*
 * Keeps a list of shared songs and serves it to Qt's views as a table of text, with a picture in
 * the artist column. SetSongs replaces the rows inside a model reset; sort reorders that same list
 * in place and carries the views' persistent indexes along. Text supplies both what data shows and
 * what sort compares, so a column sorts by its shown text. The pictures are pixmaps drawn in the
 * constructor, so the GUI application must exist before a model does.
 */
#include "library/SongSearchModel.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <numeric>
#include <vector>

#include "controls/PlayCountIndex.h"
#include "core/Translator.h"

namespace {

constexpr int kIconSize = 16;
const QString kNoPlays = QStringLiteral("00000");

// The row pictures are drawn here rather than shipped: three tiny shapes.
QIcon drawnIcon(void (*draw)(QPainter&)) {
  // A new pixmap's contents are undefined, so it is cleared to transparent before the shape is
  // drawn.
  QPixmap picture(kIconSize, kIconSize);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  draw(painter);
  // The painter lets go of the picture before the icon takes it; a pixmap should not be copied
  // while it is painted on.
  painter.end();
  return QIcon(picture);
}

// A film frame with its sprocket holes.
void drawVideo(QPainter& painter) {
  painter.fillRect(QRect(1, 3, 14, 10), QColor(0x4a, 0x90, 0xe2));
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  // x runs 2, 6, 10, 14: four holes along each edge. With no pen, drawRect fills just the given
  // size and adds no outline.
  for (int x = 2; x < 15; x += 4) {
    painter.drawRect(x, 4, 2, 1);
    painter.drawRect(x, 11, 2, 1);
  }
}

// A microphone: the song sings along with its graphics.
void drawKaraoke(QPainter& painter) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0xf5, 0xa6, 0x23));
  painter.drawEllipse(QRectF(4.5, 1, 7, 7));
  painter.setPen(QPen(QColor(0xf5, 0xa6, 0x23), 2));
  painter.drawLine(QPointF(8, 8), QPointF(8, 15));
}

// A quaver.
void drawAudio(QPainter& painter) {
  const QColor green(0x7e, 0xd3, 0x21);
  painter.setPen(Qt::NoPen);
  painter.setBrush(green);
  painter.drawEllipse(QRectF(2, 10, 6, 5));
  painter.setPen(QPen(green, 2));
  painter.drawLine(QPointF(7.5, 12), QPointF(7.5, 2));
  painter.drawLine(QPointF(7.5, 2), QPointF(13, 5));
}

}  // namespace

SongSearchModel::SongSearchModel(QObject* parent)
    : QAbstractTableModel(parent),
      videoIcon_(drawnIcon(drawVideo)),
      karaokeIcon_(drawnIcon(drawKaraoke)),
      audioIcon_(drawnIcon(drawAudio)) {}

SongSearchModel::~SongSearchModel() = default;

// The rows keep the order they are given in. The reset makes views drop their selection and
// persistent indexes, since old row numbers mean nothing in the new list.
void SongSearchModel::SetSongs(QList<TSongPtr> songs, PlayCountIndex* playCounts) {
  beginResetModel();
  songs_ = std::move(songs);
  playCounts_ = playCounts;
  endResetModel();
}

void SongSearchModel::Clear() { SetSongs({}, playCounts_); }

TSongPtr SongSearchModel::SongAt(int row) const {
  return row >= 0 && row < songs_.size() ? songs_[row] : nullptr;
}

QString SongSearchModel::Text(const TSong& song, int column) const {
  switch (column) {
    case kArtist:
      return song.GetArtist();
    case kAlbum:
      return song.GetAlbum();
    case kTitle:
      return song.GetTitle();
    case kGenre:
      return song.GetGenre();
    case kYear:
      return song.GetShownYear();
    case kMusicRoot:
      return song.GetCategory();
    case kRating:
      return QString::number(song.GetRating());
    case kPopularity: {
      QString count;
      if (playCounts_ && playCounts_->TextOf(song.GetFileName(), count)) return count;
      return kNoPlays;
    }
    case kPath:
      return song.GetFileName();
    default:
      return QString();
  }
}

void SongSearchModel::sort(int column, Qt::SortOrder order) {
  // With fewer than two songs, or a column outside the table, nothing changes and no signal goes
  // out.
  if (column < 0 || column >= kColumnCount || songs_.size() < 2) return;
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseSensitive);
  std::vector<QCollatorSortKey> keys;
  keys.reserve(songs_.size());
  for (const TSongPtr& song : std::as_const(songs_)) keys.push_back(collator.sortKey(Text(*song, column)));
  std::vector<int> rows(songs_.size());
  std::iota(rows.begin(), rows.end(), 0);
  const bool descending = order == Qt::DescendingOrder;
  // Descending swaps the two keys instead of reversing the ascending result, so equal rows keep
  // their order both ways. Texts B, A, B give rows 1, 0, 2 ascending and 0, 2, 1 descending.
  std::stable_sort(rows.begin(), rows.end(), [&keys, descending](int a, int b) {
    return descending ? keys[b].compare(keys[a]) < 0 : keys[a].compare(keys[b]) < 0;
  });

  // Must go out before songs_ changes: views answer it by storing their selection as persistent
  // indexes, which is why the list of those is read only afterwards.
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  QList<TSongPtr> sorted;
  sorted.reserve(songs_.size());
  // The inverse of rows: rows {1, 2, 0} gives newRowOf {2, 0, 1}, so old row 0 is now row 2.
  std::vector<int> newRowOf(songs_.size());
  for (int i = 0; i < int(rows.size()); ++i) {
    sorted.append(songs_[rows[i]]);
    newRowOf[rows[i]] = i;
  }
  songs_ = std::move(sorted);
  // The selection follows its songs.
  const QModelIndexList before = persistentIndexList();
  QModelIndexList after;
  after.reserve(before.size());
  for (const QModelIndex& index : before) after.append(this->index(newRowOf[index.row()], index.column()));
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int SongSearchModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : songs_.size();
}

int SongSearchModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant SongSearchModel::data(const QModelIndex& index, int role) const {
  // An invalid index has row -1, for which SongAt gives null, so it ends here with an empty value.
  const TSongPtr song = SongAt(index.row());
  if (!song) return {};
  switch (role) {
    case Qt::DisplayRole:
      return Text(*song, index.column());
    case Qt::DecorationRole:
      if (index.column() != kArtist) return {};
      if (song->IsVideo()) return videoIcon_;
      // Only local files have karaoke graphics beside them; the disk is asked once per song.
      if (!song->IsSpotify() && song->HasCdg()) return karaokeIcon_;
      return audioIcon_;
    case Qt::TextAlignmentRole:
      if (index.column() == kRating) return int(Qt::AlignCenter);
      if (index.column() == kPopularity) return int(Qt::AlignRight | Qt::AlignVCenter);
      return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
      return {};
  }
}

QVariant SongSearchModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
    return QAbstractTableModel::headerData(section, orientation, role);
  // The titles stand in the order of Column; a change to one must be made in the other.
  static const char* const kHeaders[kColumnCount] = {"Artist",     "Album",  "Title",      "Genre", "Year",
                                                     "Music Root", "Rating", "Popularity", "Path"};
  if (section < 0 || section >= kColumnCount) return {};
  return Translate(QStringLiteral("SongSearchForm"), QString::fromLatin1(kHeaders[section]));
}

Qt::ItemFlags SongSearchModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
