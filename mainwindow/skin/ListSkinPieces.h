#pragma once
// The skin pieces of the three lists (library browser, song list, queue): the
// archive members and which list takes which. Each member is read once and
// every list gets its own copy of the picture.

#include <QImage>
#include <QString>
#include <functional>
#include <vector>

class TQuivLibraryControl;
class TQuivSongControl;
class TMyQueue;

class ListSkinPieces {
 public:
  // The lists a piece goes to.
  enum Target { Library = 1, Songs = 2, Queue = 4, AllLists = Library | Songs | Queue };

  struct Piece {
    QString member;  // path inside the skin archive
    int targets;     // Target flags
  };

  // Every piece in the order the lists are handed them.
  static const std::vector<Piece>& Pieces();

  // Reads every piece through read (a null image for a missing one) and hands it to its lists.
  static void HandOut(const std::function<QImage(const QString&)>& read, TQuivLibraryControl& library,
                      TQuivSongControl& songs, TMyQueue& queue);
};
