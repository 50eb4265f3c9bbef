/*
 * Checks how CreateSongFromFile turns an audio file into a TSong, taking texts from its tags where
 * they can be read and from its folders and file name where they cannot. A test writes a file into
 * the fixture's MusicFolder, adjusts a copy of the SongFileContext if needed, creates the song and
 * compares its fields. The context decides whether tags are used, which roots are known, where
 * play times are cached and how kinds such as Songs are named. The last test also sends a song
 * through library export and import.
 */
#include "library/SongFromFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QHash>

#include "core/Translator.h"
#include "library/ImportState.h"
#include "library/LibraryExport.h"
#include "library/LibraryImport.h"
#include "library/MusicRoots.h"
#include "library/SongKindNames.h"
#include "library/TagAccess.h"
#include "platform/tags/TagFile.h"
#include "tests/library/CountingDurationCache.h"
#include "tests/library/LibraryTestTarget.h"
#include "tests/library/TagTestFiles.h"
#include "tests/support/CountingSongStop.h"

namespace {

class SongFromFileTest : public ::testing::Test {
 protected:
  // Some tests count log lines or require that one is absent, so they must start with an empty
  // log.
  void SetUp() override { Log::memory().clear(); }

  // Tags written straight into a file, as another program would.
  void tag(const QString& path, const QString& artist, const QString& album, const QString& title,
           unsigned track = 0) {
    // A failed ASSERT returns from this helper only, not from the test that called it, and it
    // needs a function returning void. The save must succeed before a song is created from the
    // file, as the song is read from disk.
    TagFile tags(path);
    ASSERT_TRUE(tags.isOpen());
    tags.setArtist(artist);
    tags.setAlbum(album);
    tags.setTitle(title);
    tags.setTrack(track);
    ASSERT_TRUE(tags.save());
  }

  MusicFolder music;
};

// Covers both directions: WriteTags puts the song's texts into the file and CreateSongFromFile
// must read the same ones back. Category and play time are not part of that trip: the category is
// the argument passed in, and the 5 is the length the file was made with.
TEST_F(SongFromFileTest, TagsRoundTripThroughWriteTagsInEveryFormat) {
  const QString title = QStringLiteral("Звёздная ночь 夜の歌");
  const QString artist = QStringLiteral("Кино");
  const QString album = QStringLiteral("東京");
  for (const char* name : {"Band/Album/a.mp3", "Band/Album/b.flac", "Band/Album/c.ogg"}) {
    SCOPED_TRACE(name);
    const QString path = music.song(QString::fromLatin1(name), 5);
    // The track is given as display text. It must survive as a number in the tag and come back as
    // the same text, so 07. with its trailing space has to be parsed on writing and padded again
    // on reading.
    TSong edited(title, artist, album, path, QStringLiteral("Jazz"), QStringLiteral("1999"),
                 QStringLiteral("07. "), QStringLiteral("Rock"), 0, 0);
    ASSERT_TRUE(WriteTags(edited));

    const TSongPtr read = CreateSongFromFile(path, music.root(), QStringLiteral("Rock"), music.context());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetTitle(), title);
    EXPECT_EQ(read->GetArtist(), artist);
    EXPECT_EQ(read->GetAlbum(), album);
    EXPECT_EQ(read->GetGenre(), QStringLiteral("Jazz"));
    EXPECT_EQ(read->GetYear(), QStringLiteral("1999"));
    EXPECT_EQ(read->GetTrack(), QStringLiteral("07. "));
    EXPECT_EQ(read->GetCategory(), QStringLiteral("Rock"));
    EXPECT_EQ(read->GetDuration(), 5);
    EXPECT_EQ(read->GetFileName(), path);

    // And once more through an edit of the text read back.
    TSong again(read->GetTitle() + QStringLiteral(" Ⅱ"), read->GetArtist(), read->GetAlbum(), path,
                read->GetGenre(), read->GetYear(), read->GetTrack(), read->GetCategory(), 0, 0);
    // Starting from text that was itself read from the file shows damage that only builds up over
    // repeated edits.
    ASSERT_TRUE(WriteTags(again));
    EXPECT_EQ(CreateSongFromFile(path, music.root(), QStringLiteral("Rock"), music.context())->GetTitle(),
              title + QStringLiteral(" Ⅱ"));
  }
}

TEST_F(SongFromFileTest, TrackTextsAreZeroFilledOrMarkedUnknown) {
  // The text is the number padded to two digits, then a dot and a space: 7 gives "07. ", while 123
  // keeps its three digits. A track of 0 stands for no number and gives question marks.
  const std::pair<unsigned, const char*> cases[] = {{7, "07. "}, {0, "??. "}, {12, "12. "}, {123, "123. "}};
  for (const auto& [track, text] : cases) {
    const QString path = music.song(QStringLiteral("A/B/t%1.mp3").arg(track));
    tag(path, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("T"), track);
    EXPECT_EQ(CreateSongFromFile(path, music.root(), QStringLiteral("Rock"), music.context())->GetTrack(),
              QString::fromLatin1(text));
  }
}

TEST_F(SongFromFileTest, FilesWithoutTagsAreNamedFromTheirFolders) {
  struct Case {
    const char* relative;
    bool useTags;
    const char* artist;
    const char* album;
    const char* title;
  };
  // This must exist before karaoke.mp3 is turned into a song: the .cdg of the same base name makes
  // the album Karaoke, where 02.mp3 in the same folder gets Songs.
  music.bytes(QStringLiteral("ZEFRA/karaoke.cdg"), "cdg");
  // The first folder is the artist and the next one the album. Without an album folder the kind
  // name fills in, and a file directly in the root is split at its hyphen, though its title keeps
  // the whole name: "ZEFRA - Harbour" gives ZEFRA and Harbour.
  const Case cases[] = {
      {"ZEFRA/Gold/01.mp3", true, "ZEFRA", "Gold", "01"},
      {"ZEFRA/02.mp3", true, "ZEFRA", "Songs", "02"},
      {"ZEFRA/karaoke.mp3", true, "ZEFRA", "Karaoke", "karaoke"},
      {"ZEFRA - Harbour.mp3", true, "ZEFRA", "Harbour", "ZEFRA - Harbour"},
      {"Loose.flac", true, "Unknown", "Songs", "Loose"},
      {"ZEFRA/Gold/03.mp3", false, "ZEFRA", "Gold", "03"},
      {"ZEFRA - Harbour 2.ogg", false, "ZEFRA", "Harbour 2", "ZEFRA - Harbour 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.relative);
    const QString path = music.song(QString::fromLatin1(c.relative));
    SongFileContext context = music.context();
    context.useTags = c.useTags;
    const TSongPtr song = CreateSongFromFile(path, music.root(), QStringLiteral("Rock"), context);
    ASSERT_TRUE(song);
    EXPECT_EQ(song->GetArtist(), QString::fromLatin1(c.artist));
    EXPECT_EQ(song->GetAlbum(), QString::fromLatin1(c.album));
    EXPECT_EQ(song->GetTitle(), QString::fromLatin1(c.title));
    // With tags on, missing fields get placeholder texts; with tags off they stay empty, so the
    // two ways of making a song can be told apart afterwards.
    if (c.useTags) {
      EXPECT_EQ(song->GetTrack(), QStringLiteral("??. "));
      EXPECT_EQ(song->GetGenre(), QStringLiteral("Other"));
      EXPECT_EQ(song->GetYear(), QStringLiteral("0000"));
    } else {
      EXPECT_EQ(song->GetTrack(), QString());
      EXPECT_EQ(song->GetGenre(), QString());
      EXPECT_EQ(song->GetDuration(), 0);  // play time is measured later for these
    }
  }
}

TEST_F(SongFromFileTest, FilesThatCarryNoTagsUseThePathEvenWithTagsOn) {
  // A video clip with its tag-like name and a .wma: neither is read through TagLib.
  const QString wma = music.bytes(QStringLiteral("Band/Live/01 Intro.wma"), "not read");
  const TSongPtr audio = CreateSongFromFile(wma, music.root(), QStringLiteral("Rock"), music.context());
  EXPECT_EQ(audio->GetArtist(), QStringLiteral("Band"));
  EXPECT_EQ(audio->GetAlbum(), QStringLiteral("Live"));
  EXPECT_EQ(audio->GetTitle(), QStringLiteral("01 Intro"));
  // There is no album folder below Clips, so the album falls back to the kind name, which for a
  // clip is Videos and not Songs.
  const QString clip = music.bytes(QStringLiteral("Clips/x.avi"), "not read");
  EXPECT_EQ(CreateSongFromFile(clip, music.root(), QStringLiteral("Rock"), music.context())->GetAlbum(),
            QStringLiteral("Videos"));
  // The bytes are not valid media, so an attempt to read tags from them would be expected to log
  // this error, as it does for the broken files tested further down.
  EXPECT_FALSE(LogContains(QStringLiteral("Unable to tag")));
}

// Passing "0" as root and category asks for both to be looked up in the context, where rootPaths
// and rootNames belong together by index. For A/B/x.mp3 the first root, A/B/C, does not hold the
// path and the second does, so the category is Rock and the artist, counted from that root, is A.
TEST_F(SongFromFileTest, RootZeroFindsTheRootThatHoldsThePath) {
  const QString inRoot = music.song(QStringLiteral("A/B/x.mp3"));
  // This path starts with the same characters as the root but lies in a sibling folder, so a plain
  // prefix comparison would wrongly accept it.
  const QString sibling = music.root() + QStringLiteral("2/A/B/y.mp3");
  QDir().mkpath(QFileInfo(sibling).path());
  ASSERT_TRUE(fixtures::writeAudioFile(sibling, 1));
  SongFileContext context = music.context();
  context.rootPaths = QStringList{music.root() + QStringLiteral("/A/B/C"), music.root()};
  context.rootNames = QStringList{QStringLiteral("Deep"), QStringLiteral("Rock")};

  const TSongPtr held = CreateSongFromFile(inRoot, QStringLiteral("0"), QStringLiteral("0"), context);
  EXPECT_EQ(held->GetCategory(), QStringLiteral("Rock"));
  EXPECT_EQ(held->GetArtist(), QStringLiteral("A"));

  const TSongPtr outside = CreateSongFromFile(sibling, QStringLiteral("0"), QStringLiteral("0"), context);
  EXPECT_EQ(outside->GetCategory(), QString());
  EXPECT_EQ(outside->GetArtist(), QStringLiteral("Unknown"));
}

TEST_F(SongFromFileTest, PlayTimeComesFromTheCacheOrIsMeasuredOnceAndCached) {
  const QString known = music.song(QStringLiteral("A/B/known.mp3"), 4);
  const QString fresh = music.song(QStringLiteral("A/B/fresh.mp3"), 6);
  CountingDurationCache cache;
  // The file is made with length 4, so a play time of 321 can only have come from the cache.
  cache.Set(known, 321);
  SongFileContext context = music.context();
  // The context keeps only a pointer, so the cache must outlive the calls that use it.
  context.durations = &cache;

  EXPECT_EQ(CreateSongFromFile(known, music.root(), QStringLiteral("Rock"), context)->GetDuration(), 321);
  EXPECT_EQ(CreateSongFromFile(fresh, music.root(), QStringLiteral("Rock"), context)->GetDuration(), 6);
  EXPECT_EQ(cache.Entries().value(fresh), 6);
  EXPECT_EQ(cache.Entries().size(), 2);
  // The two entries are the seeded one and the measured one; a single addition means the known
  // file was not stored again.
  EXPECT_EQ(cache.Added(), 1);
}

TEST_F(SongFromFileTest, BrokenAndStrangeMp3FilesGiveALoggedErrorAndAPathSong) {
  QByteArray noise(4000, '\0');
  // Remainders of 251 end at 250, so 255 cannot occur.
  for (int i = 0; i < noise.size(); ++i) noise[i] = char((i * 73 + 11) % 251);  // never 0xFF: no frame sync
  const QString fifo = music.path(QStringLiteral("Band/Odd/pipe.mp3"));
  QDir().mkpath(QFileInfo(fifo).path());
  // Opening a pipe for reading normally blocks until something opens it for writing, and nothing
  // here does. Code that opened the path before checking its type would hang this test instead of
  // failing it.
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  QDir().mkpath(music.path(QStringLiteral("Band/Odd/folder.mp3")));
  const QString paths[] = {
      music.bytes(QStringLiteral("Band/Odd/noise.mp3"), noise),
      music.bytes(QStringLiteral("Band/Odd/cut.mp3"), fixtures::makeMp3(1).left(100)),
      music.bytes(QStringLiteral("Band/Odd/empty.mp3"), QByteArray()),
      music.bytes(QStringLiteral("Band/Odd/cut.flac"), fixtures::makeFlac(1).left(20)),
      fifo,
      music.path(QStringLiteral("Band/Odd/folder.mp3")),
  };
  for (const QString& path : paths) {
    SCOPED_TRACE(path.toStdString());
    Log::memory().clear();
    const TSongPtr song = CreateSongFromFile(path, music.root(), QStringLiteral("Rock"), music.context());
    ASSERT_TRUE(song);
    EXPECT_EQ(song->GetArtist(), QStringLiteral("Band"));
    EXPECT_EQ(song->GetAlbum(), QStringLiteral("Odd"));
    EXPECT_EQ(song->GetDuration(), 0);
    EXPECT_TRUE(LogContains(QStringLiteral("Unable to tag file=<") + path + QStringLiteral(">")));
  }
  // The noise file must stay first in the array for this check, which shows that a failed read did
  // not alter the file.
  EXPECT_EQ(readFileBytes(paths[0]), noise);
}

TEST_F(SongFromFileTest, KindNamesPassThroughTranslation) {
  const QString path = music.song(QStringLiteral("Solo/x.ogg"));
  SongFileContext context = music.context();
  // The brackets mark any name that went through KindName. An album of plain Songs would mean that
  // the English word had bypassed it.
  struct Bracketed final : SongKindNames {
    QString KindName(const QString& english) const override {
      return QStringLiteral("[") + english + QStringLiteral("]");
    }
  } bracketed;
  context.kindNames = &bracketed;
  EXPECT_EQ(CreateSongFromFile(path, music.root(), QStringLiteral("Rock"), context)->GetAlbum(),
            QStringLiteral("[Songs]"));
}

// The player's context names the kinds in the player's language, section "Other".
TEST_F(SongFromFileTest, ThePlayersContextNamesKindsInItsLanguage) {
  ScopedSettings settings;
  const QString language = settings.data.file(QStringLiteral("Deutsch.ini"));
  writeFileBytes(language, QStringLiteral("[Other]\r\nSongs=Lieder\r\n").toUtf8());
  Translator translator;
  translator.SetLanguages({QStringLiteral("Deutsch"), QStringLiteral("English")}, 0);
  // The translator is not passed to PlayerSongFileContext, yet its word must appear in the album,
  // so the language file has to be written and opened before the song is created.
  translator.Open(language);
  const QString path = music.song(QStringLiteral("Solo/x.ogg"));
  const MusicRoots roots;
  EXPECT_EQ(
      CreateSongFromFile(path, music.root(), QStringLiteral("Rock"), PlayerSongFileContext(roots, nullptr))
          ->GetAlbum(),
      QStringLiteral("Lieder"));
}

}  // namespace

// Stands outside the unnamed namespace but can still use its fixture, since those names are
// visible in the rest of the source file. The title of 12000 letters is cut to 9999 when the song
// is created, and that shortened title must come back whole from the library file.
TEST_F(SongFromFileTest, TagTextsTooLongForTheLibraryFileAreCutOnceAndSurviveExportAndImport) {
  // Neither the export nor the import below is given a file name, so this data folder must stay in
  // place for both.
  ScopedDataDir data;
  const QString path = music.song(QStringLiteral("Band/Album/long.mp3"));
  // The letter takes two bytes in UTF-8, so the expected 9999 letters show that the limit counts
  // characters and not bytes.
  const QString longTitle(12000, QChar(u'é'));
  tag(path, QStringLiteral("Band"), QStringLiteral("Album"), longTitle);
  const TSongPtr song = CreateSongFromFile(path, music.root(), QStringLiteral("Rock"), music.context());
  ASSERT_TRUE(song);
  EXPECT_EQ(song->GetTitle(), longTitle.left(9999));
  EXPECT_EQ(Log::memory().toText().count(QStringLiteral("Text cut to 9999 characters")), 1);

  ASSERT_TRUE(LibraryExport::ExportLibrary({song.get()}, 2, true));
  ImportState state;
  RecordingTarget target;
  LibraryImportInput input;
  input.rootPaths = {music.root()};
  input.rootNames = {QStringLiteral("Rock")};
  input.rowCaptions = {QStringLiteral("All"), QStringLiteral("Rock")};
  CountingSongStop songStop;
  LibraryImport(state, target, songStop).ImportLibrary(input);
  // Must be fatal, as the lines below index the first element.
  ASSERT_EQ(target.filed.size(), 1u);
  EXPECT_EQ(target.filed[0].song->GetTitle(), song->GetTitle());
  EXPECT_EQ(target.filed[0].song->GetArtist(), QStringLiteral("Band"));
}
