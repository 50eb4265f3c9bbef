#pragma once
// Writing a song's tags and star rating into its file, and the rules shared by
// every tag operation: which file types carry tags, and how stars map to the
// popularimeter byte. Every operation holds TagLibMutex while it touches the
// file. A failed write is logged and reported, and leaves the song record as
// it was.

#include <QString>
#include <optional>

#include "core/TSong.h"

// Tags are read and edited only for ".mp3", ".mpc", ".flac", ".ogg", ".spx",
// ".ape", ".mp4" and ".wv" (lower-case, dot included).
bool IsTagCapableExtension(const QString& extension);
// Embedded covers and ratings live in ID3v2 tags: ".mp3" only.
bool IsId3v2Extension(const QString& extension);

// Stars 0..5 to the popularimeter byte: 0, 1, 64, 128, 196, 255; any other
// star value gives 0.
int RatingByteFromStars(int stars);
// Exactly 1, 64, 128, 196 and 255 read as 1 to 5 stars; every other byte as 0.
int StarsFromRatingByte(int ratingByte);

// The comment every tag write leaves in the file: the product's web address.
extern const QString kTagComment;

class TagFile;

// The tag texts of a song, as read from its file.
struct SongTags {
  QString title;
  QString artist;
  QString album;
  QString genre;
  QString year;
  QString track;
};

// Writes the song's title, artist, album, genre, year (only when the year text
// is a whole number), track number (read leniently from the track text: "05. "
// and "05/12. " give 5) and the fixed comment into its file. False when the
// file cannot be opened or saved (logged).
bool WriteTags(const TSong& song);

// The file's own tag texts, before the song's display form ("The Lamps", not
// "Lamps, The"); year and track as numbers, "" for none. The song's own
// fields when the file cannot be read.
SongTags ReadTagTexts(const TSong& song);

// The fields the tag editor changes; one without a value stays as it is, in
// the file and in the song.
struct TagEdit {
  std::optional<QString> title;
  std::optional<QString> artist;
  std::optional<QString> album;
  std::optional<QString> genre;
  // Taken only when it is a whole number from 0 on.
  std::optional<QString> year;
  // In the song's track text form ("07/12. "); the file gets its number.
  std::optional<QString> track;
};

// Writes the given fields into the song's file as given (texts trimmed) with
// the fixed comment and, only when the file was saved, into the song through
// its setters, which keep their display form. False when the file cannot be
// opened or saved (logged); the song is then left as it was.
bool WriteEditedTags(TSong& song, const TagEdit& edit);

// Writes only the fixed comment into the file at path, as every tag write
// leaves it (the ripper's encoder writes the other tags). False when the file
// cannot be opened or saved (logged).
bool WriteTagComment(const QString& path);

// Stores the stars as the file's popularimeter rating and then in the song.
// The caller keeps this to ".mp3" files. False, with the song's rating left
// unchanged, when the file cannot be opened or saved (logged).
bool WriteRatingTag(TSong& song, int stars);

// The number at the start of a text, leading blanks skipped ("05. " gives 5,
// "5a" gives 5, "??" gives 0).
int LeadingNumber(const QString& text);

// Logs a file TagLib could not open for tagging, with TagLib's reason.
void LogUnableToTag(const TagFile& tags);
