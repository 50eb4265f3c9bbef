/*
 * Maps the pictures of a skin's list graphics to the controls that draw them. Two constant tables
 * drive everything: each row names a picture, what it is used for and a bit mask of the lists that
 * take it. Pieces publishes names and masks, while HandOut reads the pictures through the caller's
 * function and passes them to the matching setters. Both walk the same tables, so a new row
 * reaches both.
 */
#include "mainwindow/skin/ListSkinPieces.h"

#include <array>

#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "playback/TMyQueue.h"

namespace {

// Pieces here go through the controls' common SetPicture, which takes the piece as an argument;
// targets is a mask of ListSkinPieces list bits.
struct BasePiece {
  const char* name;
  TSkinPiece piece;
  int targets;
};

constexpr int kAll = ListSkinPieces::AllLists;
constexpr int kLibrary = ListSkinPieces::Library;

// The pieces every list control draws its frame and rows from.
constexpr std::array<BasePiece, 23> kBasePieces = {{
    {"Header", TSkinPiece::Header, kLibrary},
    {"SubItem-Center", TSkinPiece::SubItemCenter, kLibrary},
    {"SubItem-Center-Last", TSkinPiece::SubItemCenterLast, kLibrary},
    {"Normal-Left", TSkinPiece::NormalLeft, kAll},
    {"Normal-Right", TSkinPiece::NormalRight, kAll},
    {"Normal-Center", TSkinPiece::Normal, kAll},
    {"Selected-Left-Corner", TSkinPiece::SelectLeft, kAll},
    {"Selected-Right-Corner", TSkinPiece::SelectRight, kAll},
    {"Selected-Center", TSkinPiece::Select, kAll},
    {"InActive-Selected-Left-Corner", TSkinPiece::InActiveLeft, kAll},
    {"InActive-Selected-Right-Corner", TSkinPiece::InActiveRight, kAll},
    {"InActive-Selected-Center", TSkinPiece::InActive, kAll},
    {"PageUp", TSkinPiece::Up, kAll},
    {"PageUpOver", TSkinPiece::UpOver, kAll},
    {"PageDown", TSkinPiece::Down, kAll},
    {"PageDownOver", TSkinPiece::DownOver, kAll},
    {"Top-Category-Center", TSkinPiece::TopCategoryCenter, kAll},
    {"Top-Category-Left", TSkinPiece::TopCategoryLeft, kAll},
    {"Top-Category-Right", TSkinPiece::TopCategoryRight, kAll},
    {"Bottom-Center", TSkinPiece::BottomCenter, kAll},
    {"Bottom-Left", TSkinPiece::BottomLeft, kAll},
    {"Bottom-Right", TSkinPiece::BottomRight, kAll},
    {"Overlay", TSkinPiece::Overlay, kAll},
}};

// The row icons and the pre-listen buttons, which only the song list and the queue draw.
enum class RowIcon { Video, Karaoke, Favorite, Preview, PreviewOver, Stop, StopOver };

// Kept apart from BasePiece because each icon has a setter of its own, chosen by the switches
// below.
struct IconPiece {
  const char* name;
  RowIcon icon;
  int targets;
};

// The bits combine with |, so testing this mask for either Songs or Queue succeeds while testing
// it for Library fails.
constexpr int kSongsAndQueue = ListSkinPieces::Songs | ListSkinPieces::Queue;
constexpr int kSongs = ListSkinPieces::Songs;

constexpr std::array<IconPiece, 7> kIconPieces = {{
    {"Video", RowIcon::Video, kSongsAndQueue},
    {"Karaoke", RowIcon::Karaoke, kSongsAndQueue},
    {"Favorites", RowIcon::Favorite, kSongsAndQueue},
    {"Preview", RowIcon::Preview, kSongs},
    {"PreviewOver", RowIcon::PreviewOver, kSongs},
    {"Stop", RowIcon::Stop, kSongs},
    {"StopOver", RowIcon::StopOver, kSongs},
}};

// Builds the full member name, so "Header" becomes "LibraryGraphics/Header.png". Pieces and
// HandOut both use it and therefore agree on the spelling.
QString memberOf(const char* name) {
  return QStringLiteral("LibraryGraphics/") + QLatin1String(name) + QStringLiteral(".png");
}

// There is no default case, so a compiler that checks enum switches can point out a new RowIcon
// that was not given a setter.
void setSongIcon(TQuivSongControl& songs, RowIcon icon, const QImage& picture) {
  switch (icon) {
    case RowIcon::Video:
      songs.SetPictureVideo(picture);
      break;
    case RowIcon::Karaoke:
      songs.SetPictureKaraoke(picture);
      break;
    case RowIcon::Favorite:
      songs.SetPictureFavorite(picture);
      break;
    case RowIcon::Preview:
      songs.SetPicturePreview(picture);
      break;
    case RowIcon::PreviewOver:
      songs.SetPicturePreviewOver(picture);
      break;
    case RowIcon::Stop:
      songs.SetPictureStop(picture);
      break;
    case RowIcon::StopOver:
      songs.SetPictureStopOver(picture);
      break;
  }
}

// The masks in kIconPieces already keep the pre-listen icons away from the queue. An icon newly
// given the Queue bit also needs a case here, or its picture is dropped silently.
void setQueueIcon(TMyQueue& queue, RowIcon icon, const QImage& picture) {
  switch (icon) {
    case RowIcon::Video:
      queue.SetPictureVideo(picture);
      break;
    case RowIcon::Karaoke:
      queue.SetPictureKaraoke(picture);
      break;
    case RowIcon::Favorite:
      queue.SetPictureFavorite(picture);
      break;
    default:
      break;  // the queue has no pre-listen buttons
  }
}

}  // namespace

// The list is built on the first call and kept until the program ends, so the returned reference
// stays valid. It holds the 23 base pieces followed by the 7 icons, in table order.
const std::vector<ListSkinPieces::Piece>& ListSkinPieces::Pieces() {
  static const std::vector<Piece> pieces = [] {
    std::vector<Piece> all;
    for (const BasePiece& p : kBasePieces) all.push_back({memberOf(p.name), p.targets});
    for (const IconPiece& p : kIconPieces) all.push_back({memberOf(p.name), p.targets});
    return all;
  }();
  return pieces;
}

// The three controls are only used during the call, and read is called once for each table row, 30
// times in all.
void ListSkinPieces::HandOut(const std::function<QImage(const QString&)>& read, TQuivLibraryControl& library,
                             TQuivSongControl& songs, TMyQueue& queue) {
  for (const BasePiece& p : kBasePieces) {
    // One read serves all the lists that share the piece: "Overlay" goes to three controls,
    // "Header" to the library alone. The image is passed on as it comes, even when it is empty.
    const QImage picture = read(memberOf(p.name));
    if (p.targets & Library) library.SetPicture(p.piece, picture);
    if (p.targets & Songs) songs.SetPicture(p.piece, picture);
    if (p.targets & Queue) queue.SetPicture(p.piece, picture);
  }
  for (const IconPiece& p : kIconPieces) {
    const QImage picture = read(memberOf(p.name));
    // Independent tests rather than an else, since "Video", "Karaoke" and "Favorites" go to both
    // the song list and the queue.
    if (p.targets & Songs) setSongIcon(songs, p.icon, picture);
    if (p.targets & Queue) setQueueIcon(queue, p.icon, picture);
  }
}
