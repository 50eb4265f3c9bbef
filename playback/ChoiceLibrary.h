#pragma once
// What the player's own song choice asks of the library: the roots, which root holds a path, the
// shown sub-library, songs by path, the browser's random picks and the random playlist. The main
// window implements it over its library and browser; tests give a fake.

#include <QList>
#include <QString>
#include <optional>

#include "core/TSong.h"

class ChoiceLibrary {
 public:
  // A library root as the roots list holds it; root i is sub-library i + 1.
  struct Root {
    QString path;
    bool checked = true;
  };

  virtual ~ChoiceLibrary() = default;

  // Every local root, checked or not, in the roots list's order.
  virtual QList<Root> Roots() = 0;
  // Whether root (a folder) holds path: the library's one rule.
  virtual bool RootHoldsPath(const QString& root, const QString& path) = 0;
  virtual int SelectedSubLibrary() = 0;
  virtual TSongPtr LibrarySong(const QString& path) = 0;
  // The songs of a random album (inShown: from the shown sub-library only); nullopt when none.
  virtual std::optional<QList<TSongPtr>> RandomAlbum(bool inShown) = 0;
  virtual TSongPtr RandomSong(bool inShown) = 0;
  virtual TSongPtr RandomMovie(bool inShown) = 0;
  virtual int TotalSongCount() = 0;
  // A song taken from the random playlist, or null.
  virtual TSongPtr RandomPlaylistSong() = 0;
};
