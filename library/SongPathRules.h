#pragma once
// Artist and album of a song whose tags do not name them, taken from where
// the file lies below its library root: Root/Artist/Album/song.mp3, or
// Root/Artist - Album.mp3 for a file lying in the root folder itself. Pure
// functions over paths, so the rules can be checked case by case.
//
// A root holds a path only when the path starts with the root plus "/", so the
// root /music never claims /music2/x.mp3. A file outside the root counts as
// lying in no root.

#include <QString>
#include <functional>

// The album name of a song that has none: "Karaoke", "Songs" or "Videos"
// (translated), asked only when needed because it may look at the disk.
using KindNameFn = std::function<QString()>;

struct PathArtistAlbum {
  QString artist;
  QString album;
};

// Rules for a file whose tags were read: only the empty ones of artist and
// album are filled; names taken from folders or from an "Artist - Album" file
// name are trimmed.
PathArtistAlbum FillMissingFromPath(const QString& path, const QString& rootPath, const QString& taggedArtist,
                                    const QString& taggedAlbum, const KindNameFn& kindName);

// Rules for a file whose tags were not read: artist and album come from the
// path alone, untrimmed (the song's setters put them in display form).
PathArtistAlbum ArtistAlbumFromPath(const QString& path, const QString& rootPath, const KindNameFn& kindName);

// The file name without its folder.
QString FileNamePart(const QString& path);
// The lower-case extension of a file name, dot included; "" when it has none.
QString LowerExtension(const QString& fileName);
