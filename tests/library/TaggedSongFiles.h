#pragma once
// Generated MP3 files with the tags a test asks for, and the tags read back,
// for the tests of the tag editor and its writes. The display-name option is
// held off for the fixture's life, so "The Lamps" is filed as "Lamps, The"
// whatever an earlier test left.

#include <gtest/gtest.h>

#include <QString>
#include <ostream>

#include "core/DisplayNames.h"
#include "library/TagAccess.h"
#include "platform/tags/TagFile.h"
#include "tests/library/TagTestFiles.h"

// Failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// A file's tags; year and track as numbers, 0 for none.
struct FileTags {
  QString title, artist, album, genre;
  unsigned year = 0;
  unsigned track = 0;

  bool operator==(const FileTags&) const = default;
};

inline void PrintTo(const FileTags& tags, std::ostream* os) {
  *os << '{' << tags.title.toStdString() << " | " << tags.artist.toStdString() << " | "
      << tags.album.toStdString() << " | " << tags.genre.toStdString() << " | " << tags.year << " | "
      << tags.track << '}';
}

inline FileTags ReadFileTags(const QString& path) {
  const TagFile file(path, TagFile::Access::Read);
  return {file.title(), file.artist(), file.album(), file.genre(), file.year(), file.track()};
}

class TaggedSongFiles {
 public:
  TaggedSongFiles() : capitals_(FirstLetterToUppercase()) { SetFirstLetterToUppercase(false); }
  ~TaggedSongFiles() { SetFirstLetterToUppercase(capitals_); }
  TaggedSongFiles(const TaggedSongFiles&) = delete;
  TaggedSongFiles& operator=(const TaggedSongFiles&) = delete;

  // An MP3 at root/relative carrying tags.
  QString File(const QString& relative, const FileTags& tags) const {
    const QString path = music.song(relative);
    TagFile file(path);
    EXPECT_TRUE(file.isOpen()) << path.toStdString();
    file.setTitle(tags.title);
    file.setArtist(tags.artist);
    file.setAlbum(tags.album);
    file.setGenre(tags.genre);
    file.setYear(tags.year);
    file.setTrack(tags.track);
    EXPECT_TRUE(file.save()) << path.toStdString();
    return path;
  }

  // The song the library makes of such a file.
  TSongPtr Song(const QString& relative, const FileTags& tags) const {
    const QString path = File(relative, tags);
    TSongPtr song = CreateSongFromFile(path, music.root(), QStringLiteral("Rock"), music.context());
    EXPECT_TRUE(song) << path.toStdString();
    return song;
  }

  MusicFolder music;

 private:
  bool capitals_;
};
