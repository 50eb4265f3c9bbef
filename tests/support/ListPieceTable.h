#pragma once
// The skin pieces of the three lists as the tests expect them handed out,
// written out independently of the code under test: each member with the
// picture it sets on each list. Every piece is made a flat colour of its own,
// so a picture tells by its colour which member it came from.

#include <QColor>
#include <QImage>
#include <QString>
#include <functional>
#include <vector>

#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "playback/TMyQueue.h"
#include "tests/support/SkinFixtures.h"

namespace listpieces {

using LibraryPicture = std::function<QImage(const TQuivLibraryControl&)>;
using SongPicture = std::function<QImage(const TQuivSongControl&)>;
using QueuePicture = std::function<QImage(const TMyQueue&)>;

struct Row {
  QString member;
  LibraryPicture library;  // empty: the library list does not get it
  SongPicture songs;
  QueuePicture queue;
};

inline QColor colourOf(int row) { return QColor(20 + 7 * row, 250 - 5 * row, (60 + 31 * row) % 256); }

inline std::vector<Row> rows() {
  std::vector<Row> table;
  auto base = [&](const char* name, TSkinPiece piece, bool library, bool songsAndQueue) {
    Row row{QStringLiteral("LibraryGraphics/") + QLatin1String(name) + QStringLiteral(".png"), {}, {}, {}};
    if (library) row.library = [piece](const TQuivLibraryControl& l) { return l.Picture(piece); };
    if (songsAndQueue) {
      row.songs = [piece](const TQuivSongControl& s) { return s.Picture(piece); };
      row.queue = [piece](const TMyQueue& q) { return q.Picture(piece); };
    }
    table.push_back(row);
  };
  base("Header", TSkinPiece::Header, true, false);
  base("SubItem-Center", TSkinPiece::SubItemCenter, true, false);
  base("SubItem-Center-Last", TSkinPiece::SubItemCenterLast, true, false);
  base("Normal-Left", TSkinPiece::NormalLeft, true, true);
  base("Normal-Right", TSkinPiece::NormalRight, true, true);
  base("Normal-Center", TSkinPiece::Normal, true, true);
  base("Selected-Left-Corner", TSkinPiece::SelectLeft, true, true);
  base("Selected-Right-Corner", TSkinPiece::SelectRight, true, true);
  base("Selected-Center", TSkinPiece::Select, true, true);
  base("InActive-Selected-Left-Corner", TSkinPiece::InActiveLeft, true, true);
  base("InActive-Selected-Right-Corner", TSkinPiece::InActiveRight, true, true);
  base("InActive-Selected-Center", TSkinPiece::InActive, true, true);
  base("PageUp", TSkinPiece::Up, true, true);
  base("PageUpOver", TSkinPiece::UpOver, true, true);
  base("PageDown", TSkinPiece::Down, true, true);
  base("PageDownOver", TSkinPiece::DownOver, true, true);
  base("Top-Category-Center", TSkinPiece::TopCategoryCenter, true, true);
  base("Top-Category-Left", TSkinPiece::TopCategoryLeft, true, true);
  base("Top-Category-Right", TSkinPiece::TopCategoryRight, true, true);
  base("Bottom-Center", TSkinPiece::BottomCenter, true, true);
  base("Bottom-Left", TSkinPiece::BottomLeft, true, true);
  base("Bottom-Right", TSkinPiece::BottomRight, true, true);
  base("Overlay", TSkinPiece::Overlay, true, true);
  auto icon = [&](const char* name, SongPicture songs, QueuePicture queue) {
    table.push_back({QStringLiteral("LibraryGraphics/") + QLatin1String(name) + QStringLiteral(".png"),
                     {},
                     std::move(songs),
                     std::move(queue)});
  };
  icon("Video", &TQuivSongControl::PictureVideo, &TMyQueue::PictureVideo);
  icon("Karaoke", &TQuivSongControl::PictureKaraoke, &TMyQueue::PictureKaraoke);
  icon("Favorites", &TQuivSongControl::PictureFavorite, &TMyQueue::PictureFavorite);
  icon("Preview", &TQuivSongControl::PicturePreview, {});
  icon("PreviewOver", &TQuivSongControl::PicturePreviewOver, {});
  icon("Stop", &TQuivSongControl::PictureStop, {});
  icon("StopOver", &TQuivSongControl::PictureStopOver, {});
  return table;
}

// Every piece as a member of its own colour, without the members named in leftOut.
inline std::vector<SkinMember> members(const QStringList& leftOut = {}) {
  std::vector<SkinMember> all;
  const std::vector<Row> table = rows();
  for (int i = 0; i < int(table.size()); ++i) {
    if (!leftOut.contains(table[i].member)) all.push_back({table[i].member, solidPicture(colourOf(i)), {}});
  }
  return all;
}

// Every picture a list holds, so a piece it must not get can be looked for.
inline std::vector<QImage> everyPicture(const TQuivListControl& list) {
  std::vector<QImage> pictures;
  for (int i = 0; i < kSkinPieceCount; ++i) pictures.push_back(list.Picture(TSkinPiece(i)));
  return pictures;
}

inline bool hasColour(const QImage& picture, const QColor& colour) {
  return !picture.isNull() && picture.pixelColor(0, 0) == colour;
}

}  // namespace listpieces

namespace listpieces {

// Each list holds exactly its pieces: the right colour behind every setter it
// gets, and no picture of a piece it does not get. Members in missing must be null.
inline void expectHandedOut(const TQuivLibraryControl& library, const TQuivSongControl& songs,
                            const TMyQueue& queue, const QStringList& missing = {}) {
  const std::vector<Row> table = rows();
  std::vector<QImage> songPictures = everyPicture(songs);
  for (const auto& row : table) {
    if (row.songs) songPictures.push_back(row.songs(songs));
  }
  std::vector<QImage> queuePictures = everyPicture(queue);
  for (const auto& row : table) {
    if (row.queue) queuePictures.push_back(row.queue(queue));
  }
  const std::vector<QImage> libraryPictures = everyPicture(library);
  auto check = [&](const char* list, const auto& getter, const auto& control, const std::vector<QImage>& all,
                   const Row& row, const QColor& colour) {
    SCOPED_TRACE(list);
    if (!getter) {
      for (const QImage& picture : all) EXPECT_FALSE(hasColour(picture, colour));
    } else if (missing.contains(row.member)) {
      EXPECT_TRUE(getter(control).isNull());
    } else {
      EXPECT_TRUE(hasColour(getter(control), colour));
    }
  };
  for (int i = 0; i < int(table.size()); ++i) {
    const Row& row = table[i];
    SCOPED_TRACE(row.member.toStdString());
    check("library", row.library, library, libraryPictures, row, colourOf(i));
    check("songs", row.songs, songs, songPictures, row, colourOf(i));
    check("queue", row.queue, queue, queuePictures, row, colourOf(i));
  }
}

}  // namespace listpieces
