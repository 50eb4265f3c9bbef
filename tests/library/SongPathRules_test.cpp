/*
 * Checks the rules that derive artist, album and extension from a path as plain text; no files are
 * created. ArtistAlbumFromPath takes both names from the path as they stand, while
 * FillMissingFromPath keeps tagged names and fills only the empty ones, trimmed. Both take a
 * function that supplies the kind name for an album the path does not give.
 */
#include "library/SongPathRules.h"

#include <gtest/gtest.h>

namespace {

const QString kRoot = QStringLiteral("/music");
// A word found in none of the paths, so an album equal to it must have come from the callback.
const QString kKind = QStringLiteral("KIND");

struct Case {
  const char* path;
  const char* root;
  const char* artist;
  const char* album;
};

// Files whose tags were not read: names straight from the path, untrimmed.
TEST(SongPathRules, ArtistAndAlbumOfUntaggedFilesComeFromThePath) {
  // Below the root, the first folder is the artist and the remaining folders, joined, are the
  // album: ZEFRA/Gold/CD1/01.mp3 gives ZEFRA and Gold/CD1. Two roots need care: an empty one holds
  // nothing, although adding a slash would match every absolute path, and "/" must hold /ZEFRA
  // without a second slash.
  const Case cases[] = {
      {"/music/ZEFRA/Gold/01.mp3", "/music", "ZEFRA", "Gold"},
      {"/music/ZEFRA/Gold/CD1/01.mp3", "/music", "ZEFRA", "Gold/CD1"},
      {"/music/ZEFRA/01.mp3", "/music", "ZEFRA", "KIND"},
      {"/music/ZEFRA - Harbour.mp3", "/music", "ZEFRA ", " Harbour"},
      {"/music/Harbour.mp3", "/music", "Harbour", "KIND"},
      {"/music/0/01.mp3", "/music", "", "KIND"},
      // A root holds only what lies below root + "/": /music2 is not in /music.
      {"/music2/ZEFRA/Gold/01.mp3", "/music", "Unknown", "KIND"},
      {"/musicZEFRA - Harbour.mp3", "/music", "Unknown", "KIND"},
      {"/elsewhere/ZEFRA/01.mp3", "", "Unknown", "KIND"},
      {"/ZEFRA/Gold/01.mp3", "/", "ZEFRA", "Gold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const PathArtistAlbum names =
        ArtistAlbumFromPath(QString::fromUtf8(c.path), QString::fromUtf8(c.root), [] { return kKind; });
    EXPECT_EQ(names.artist, QString::fromUtf8(c.artist));
    EXPECT_EQ(names.album, QString::fromUtf8(c.album));
  }
}

// Files whose tags were read but name no artist or album: only the missing
// ones are filled, trimmed.
TEST(SongPathRules, MissingTagsAreFilledFromThePath) {
  struct TaggedCase {
    const char* path;
    const char* taggedArtist;
    const char* taggedAlbum;
    const char* artist;
    const char* album;
  };
  // A lone Harbour.mp3 gives Unknown here, where the untagged rule above uses the file name as
  // artist. With two hyphens only the middle part becomes the album.
  const TaggedCase cases[] = {
      {"/music/ZEFRA/Gold/01.mp3", "", "", "ZEFRA", "Gold"},
      {"/music/ZEFRA/Gold/CD1/01.mp3", "", "", "ZEFRA", "Gold/CD1"},
      {"/music/ ZEFRA / Gold /01.mp3", "", "", "ZEFRA", "Gold"},
      {"/music/ZEFRA/01.mp3", "", "", "ZEFRA", "KIND"},
      {"/music/ZEFRA - Harbour.mp3", "", "", "ZEFRA", "Harbour"},
      {"/music/ZEFRA - Harbour - Live.mp3", "", "", "ZEFRA", "Harbour"},
      {"/music/Harbour.mp3", "", "", "Unknown", "KIND"},
      {"/music2/ZEFRA/Gold/01.mp3", "", "", "Unknown", "KIND"},
      {"/music/ZEFRA/Gold/01.mp3", "Tagged", "", "Tagged", "Gold"},
      {"/music/ZEFRA/01.mp3", "", "Tagged", "ZEFRA", "Tagged"},
      {"/music/ZEFRA - Harbour.mp3", "Tagged", "", "Tagged", "Harbour"},
      {"/music/ZEFRA/Gold/01.mp3", "A", "B", "A", "B"},
  };
  for (const TaggedCase& c : cases) {
    SCOPED_TRACE(c.path);
    const PathArtistAlbum names =
        FillMissingFromPath(QString::fromUtf8(c.path), kRoot, QString::fromUtf8(c.taggedArtist),
                            QString::fromUtf8(c.taggedAlbum), [] { return kKind; });
    EXPECT_EQ(names.artist, QString::fromUtf8(c.artist));
    EXPECT_EQ(names.album, QString::fromUtf8(c.album));
  }
}

TEST(SongPathRules, KindNameIsAskedOnlyWhenTheAlbumNeedsIt) {
  int asked = 0;
  // Counts its calls through a reference, so the checks see when the name was requested and not
  // just what it was.
  const KindNameFn kind = [&] {
    ++asked;
    return kKind;
  };
  FillMissingFromPath(QStringLiteral("/music/A/B/x.mp3"), kRoot, QString(), QString(), kind);
  ArtistAlbumFromPath(QStringLiteral("/music/A/B/x.mp3"), kRoot, kind);
  EXPECT_EQ(asked, 0);
  // No folder lies between A and the file, so this is the first call that needs the kind name.
  ArtistAlbumFromPath(QStringLiteral("/music/A/x.mp3"), kRoot, kind);
  EXPECT_EQ(asked, 1);
}

TEST(SongPathRules, ExtensionIsTheLastDotOfTheFileNameOnly) {
  // The result is lower-cased and keeps its dot. In dir.v2/noext the only dot belongs to the
  // folder, so the search must not reach past the last slash.
  const std::pair<const char*, const char*> cases[] = {
      {"Song.MP3", ".mp3"}, {"a.b.flac", ".flac"}, {"noext", ""}, {"dir.v2/noext", ""}};
  for (const auto& [name, extension] : cases) {
    EXPECT_EQ(LowerExtension(QString::fromUtf8(name)), QString::fromUtf8(extension)) << name;
  }
}

}  // namespace
