#pragma once
// How a ripped track is named: its file name from a row of the track list, and
// its title and artist tags from the row as the operator's tag choice splits it.

#include <QString>

namespace RipperNames {

// The tag choice of the ripper window: the row is the title, or "artist <sep> title", or
// "title <sep> artist".
enum class TagChoice { TitlesOnly = 0, ArtistAndTitle = 1, TitleAndArtist = 2 };

// text with each character file names may not hold replaced: * ? : \ < > | and " by "#", each
// "/" by "-". A name of dots alone (".", "..") becomes as many "#", so it never names a folder
// above. Everything else stays.
QString SafeFileName(const QString& text);

// The MP3 file name of a row: SafeFileName of it and ".mp3", the name cut at a character
// boundary so that it fits 255 bytes of UTF-8.
QString TrackFileName(const QString& rowText);
// The same with " (copy)" after the name (copy 2 and up), cut the same way before the suffix.
QString TrackFileName(const QString& rowText, int copy);
// The path in folder for the row's track that names no file yet: "<row>.mp3", else
// "<row> (2).mp3", "(3)" and so on, so a second rip never writes over an earlier one.
QString FreeTrackPath(const QString& folder, const QString& rowText);

struct TrackTags {
  QString title;
  QString artist;
};

// The title and artist of a row; the artist field's text where the row names none. Parts are
// trimmed; a track number prefix stays with the part it starts.
TrackTags SplitRow(TagChoice choice, const QString& separator, const QString& rowText, const QString& artistField);

}  // namespace RipperNames
