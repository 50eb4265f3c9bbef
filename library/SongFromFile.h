#pragma once
// The song factory: a new song record made from a file, with its tags, rating
// and play time read through TagLib where the file type carries tags, and the
// artist and album taken from the folders below the library root where the
// tags do not name them. Used by the folder scan, playlist loading and the
// playlist manager.

#include <QString>
#include <QStringList>
#include <atomic>

#include "core/TSong.h"

class DurationCache;
class MusicRoots;
class SongKindNames;

// What the factory takes from the running player. The folder scan, the
// playlist loader and the tests each fill it, so the factory itself reaches
// for no global state.
struct SongFileContext {
  // The option "____Use ID3 tags if available".
  bool useTags = true;
  // Every library root, checked or not, and their names (same indexes); used
  // to find the root of a file when the caller passes the root path "0".
  QStringList rootPaths;
  QStringList rootNames;
  // The play times measured before: asked first, given every new positive
  // one. None: every file is measured.
  DurationCache* durations = nullptr;
  // The kind names "Karaoke", "Songs" and "Videos" as shown; the English
  // text when none. Not owned.
  const SongKindNames* kindNames = nullptr;
  // Set when the caller gives the work up (a scan stopped at the exit): a tag
  // read in progress ends, and the song is named from its path. May be none.
  const std::atomic<bool>* stop = nullptr;
};

// The context of the running player: the option "____Use ID3 tags if
// available", every root of roots (checked or not) and the program's
// translation, with the player's duration cache (may be none).
SongFileContext PlayerSongFileContext(const MusicRoots& roots, DurationCache* durations);

// Makes the song of the file at path. rootPath and rootName name the library
// root that holds it; a rootPath of "0" asks the factory to find the root
// among context.rootPaths itself. Returns none only when something unexpected
// went wrong (logged); a file whose tags cannot be read still gives a song,
// named from its path.
TSongPtr CreateSongFromFile(const QString& path, const QString& rootPath, const QString& rootName,
                            const SongFileContext& context);

// The track text the song lists show and sort: "07. " for track 7, "123. "
// for 123, "??. " for none (0).
QString TrackText(unsigned track);
