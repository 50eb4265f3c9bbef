/*
 * Reads and writes tags and ratings on generated audio files and checks both sides of a write:
 * what the file holds, read through a newly opened TagFile or song, and what the TSong in memory
 * says. The rule behind most tests is that the file comes first and the song follows only when the
 * save worked. Refused writes are provoked with bytes that are no audio, a missing file and a
 * read-only one, and are told apart by their log lines. One test runs cover reads on a second
 * thread against tag work on the first. Two fixtures serve this: one pairs plain files with songs
 * built by hand, the other starts from files with known tags.
 */
#include "library/TagAccess.h"

#include <gtest/gtest.h>

#include <QImage>
#include <atomic>
#include <thread>

#include "library/EmbeddedCover.h"
#include "platform/tags/TagFile.h"
#include "tests/library/TagTestFiles.h"
#include "tests/library/TaggedSongFiles.h"

namespace {

// Works on files in a generated music folder and on songs built by hand, so the song's fields need
// not match what the file says.
class TagAccessTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::memory().clear(); }

  // Builds the song from fixed texts without looking into the file. The last argument is the
  // rating: 2 is what a test expects to find again after a refused rating write.
  TSong songOf(const QString& path, const QString& year = QStringLiteral("2001"),
               const QString& track = QStringLiteral("03. ")) {
    return TSong(QStringLiteral("Title"), QStringLiteral("Artist"), QStringLiteral("Album"), path,
                 QStringLiteral("Pop"), year, track, QStringLiteral("Rock"), 0, 2);
  }

  MusicFolder music;
};

TEST(RatingScale, StarsAndPopularimeterBytesMapBothWays) {
  // 6 and -1 lie outside the scale and give the byte for no rating; they are not cut to 5 or 0
  // stars.
  const std::pair<int, int> written[] = {{0, 0},   {1, 1},   {2, 64}, {3, 128},
                                         {4, 196}, {5, 255}, {6, 0},  {-1, 0}};
  for (const auto& [stars, byte] : written) EXPECT_EQ(RatingByteFromStars(stars), byte) << stars;
  // Only the exact bytes read back as stars; a rating another program stored
  // in between reads as none.
  const std::pair<int, int> read[] = {{0, 0},   {1, 1},   {64, 2}, {128, 3}, {196, 4},
                                      {255, 5}, {200, 0}, {50, 0}, {2, 0},   {254, 0}};
  // 200 lies between the bytes for four and five stars and still reads as none, as do 2 and 254,
  // which are one off a byte that counts.
  for (const auto& [byte, stars] : read) EXPECT_EQ(StarsFromRatingByte(byte), stars) << byte;
}

TEST(TagCapableExtensions, OnlyTheListedTypesCarryTagsAndOnlyMp3CarriesCovers) {
  // Extensions are given with their dot and in lower case.
  for (const char* e : {".mp3", ".mpc", ".flac", ".ogg", ".spx", ".ape", ".mp4", ".wv"}) {
    EXPECT_TRUE(IsTagCapableExtension(QString::fromLatin1(e))) << e;
  }
  // ".MP3" is refused because the comparison respects case, so a caller has to lower the extension
  // first. ".m4a" is refused although ".mp4" is taken.
  for (const char* e : {".m4a", ".wma", ".wav", ".MP3", "", ".avi"}) {
    EXPECT_FALSE(IsTagCapableExtension(QString::fromLatin1(e))) << e;
  }
  EXPECT_TRUE(IsId3v2Extension(QStringLiteral(".mp3")));
  EXPECT_FALSE(IsId3v2Extension(QStringLiteral(".flac")));
}

TEST_F(TagAccessTest, RatingIsWrittenAsItsByteAndReadBackAsStars) {
  const QString path = music.song(QStringLiteral("A/B/x.mp3"));
  TSong song = songOf(path);
  // The values go up and down and pass through 0 after 5, so the test also shows that a later
  // rating replaces a higher one and that a rating can be cleared.
  for (int stars : {4, 1, 5, 0, 3}) {
    ASSERT_TRUE(WriteRatingTag(song, stars));
    EXPECT_EQ(song.GetRating(), stars);
    // A TagFile opened just for this reads from the disk, not from the object that did the
    // writing.
    EXPECT_EQ(TagFile(path).ratingByte(), RatingByteFromStars(stars));
    EXPECT_EQ(CreateSongFromFile(path, music.root(), QStringLiteral("Rock"), music.context())->GetRating(),
              stars);
  }
  // A byte written by another program reads as no rating.
  {
    // The inner block closes the file before it is read again below.
    TagFile tags(path);
    ASSERT_TRUE(tags.setRatingByte(200));
    ASSERT_TRUE(tags.save());
  }
  EXPECT_EQ(CreateSongFromFile(path, music.root(), QStringLiteral("Rock"), music.context())->GetRating(), 0);
}

// The two fields treat bad text differently: a track without digits is written as 0, while a year
// that is no whole number leaves the year in the file as it was.
TEST_F(TagAccessTest, TrackAndYearTextsAreReadLeniently) {
  struct Case {
    const char* track;
    const char* year;
    unsigned fileTrack;
    unsigned fileYear;  // 1950: the year already in the file stays
  };
  const Case cases[] = {
      {"05/12. ", "2001", 5, 2001}, {"5a. ", "0000", 5, 0},  {"??. ", "19x4", 0, 1950},
      {"123. ", "1984", 123, 1984}, {"0", " 1984", 0, 1984}, {"", "-3", 0, 1950},
      {"12/9. ", "0042", 12, 42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.track);
    const QString path = music.song(QStringLiteral("A/B/y.mp3"));
    {
      TagFile tags(path);
      // 1950 and 99 are not among the texts written, so a field that was left alone can be told
      // from one that was set. Since 99 is expected nowhere, the track has to be replaced in each
      // case.
      tags.setYear(1950);
      tags.setTrack(99);
      ASSERT_TRUE(tags.save());
    }
    TSong song(QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("B"), path, QString(), QString(),
               QString::fromLatin1(c.track), QStringLiteral("Rock"), 0, 0);
    song.SetYear(QString::fromLatin1(c.year));
    ASSERT_TRUE(WriteTags(song));
    TagFile tags(path);
    EXPECT_EQ(tags.track(), c.fileTrack);
    EXPECT_EQ(tags.year(), c.fileYear);
    // The comment is stamped on the file by the write itself; the song has no such text to give.
    EXPECT_EQ(tags.comment(), kTagComment);
  }
}

TEST_F(TagAccessTest, AFailedSaveIsReportedAndLeavesSongAndFileAlone) {
  const QString path = music.song(QStringLiteral("A/B/locked.mp3"));
  // Compared byte for byte at the end, so even a partly finished save would show.
  const QByteArray before = readFileBytes(path);
  TSong song = songOf(path);
  // Both start as true, so the checks after the block can pass only if the two calls were made and
  // returned false.
  bool written = true;
  bool rated = true;
  {
    // The protection lasts as long as this block. The checks come after it, when the file can be
    // reached in the normal way again.
    ReadOnlyForThisThread readOnly(path);
    // No way round through the folder either (a save that writes a new file and renames it).
    const QString folder = QFileInfo(path).path();
    // Mode 0555 takes away the right to create or rename entries in the folder.
    chmod(QFile::encodeName(folder).constData(), 0555);
    // Declared after readOnly, so it is destroyed first and the folder is writable again by the
    // time the file's own protection ends. It also runs when one of the skips below leaves the
    // test early.
    ScopedRestore writableFolder([&] { chmod(QFile::encodeName(folder).constData(), 0755); });
    // The file must still open for reading. Otherwise the write would fail at opening, which is
    // another case with another log line.
    if (!TagFile(path).isOpen()) GTEST_SKIP() << "the read-only file cannot be reached here";
    // Root may write whatever the modes say: only a refused write proves the file read-only.
    if (QFile probe(path); probe.open(QIODevice::ReadWrite)) GTEST_SKIP() << "the file stays writable here";
    // Each field given differs from the song's, so one that slipped through to the song would be
    // seen below.
    written = WriteEditedTags(
        song, TagEdit{QStringLiteral("New"), QStringLiteral("Other One"), QStringLiteral("Else"),
                      QStringLiteral("Rock"), QStringLiteral("1990"), QStringLiteral("09. ")});
    rated = WriteRatingTag(song, 5);
  }
  EXPECT_FALSE(written);
  EXPECT_FALSE(rated);
  // This message stands for a file that opened and could not be saved; a file that does not open
  // is logged as "Unable to tag file".
  EXPECT_TRUE(LogContains(QStringLiteral("Unable to save tags of file=<") + path + QStringLiteral(">")));
  EXPECT_EQ(song.GetTitle(), QStringLiteral("Title"));
  EXPECT_EQ(song.GetArtist(), QStringLiteral("Artist"));
  EXPECT_EQ(song.GetYear(), QStringLiteral("2001"));
  EXPECT_EQ(song.GetTrack(), QStringLiteral("03. "));
  EXPECT_EQ(song.GetRating(), 2);
  EXPECT_EQ(readFileBytes(path), before);
}

TEST_F(TagAccessTest, WritesToAFileThatCannotBeOpenedAreRefused) {
  // One file is there but is no MP3, the other does not exist. Both have to be refused in the same
  // way.
  const QString noise = music.bytes(QStringLiteral("A/B/noise.mp3"), QByteArray(3000, 'n'));
  const QString missing = music.path(QStringLiteral("A/B/gone.mp3"));
  for (const QString& path : {noise, missing}) {
    TSong song = songOf(path);
    EXPECT_FALSE(WriteTags(song));
    EXPECT_FALSE(WriteRatingTag(song, 4));
    // The 2 from songOf, not the 4 that was to be written: the song's rating changes only after
    // the file's has.
    EXPECT_EQ(song.GetRating(), 2);
    EXPECT_TRUE(LogContains(QStringLiteral("Unable to tag file=<") + path + QStringLiteral(">")));
  }
  EXPECT_EQ(readFileBytes(noise), QByteArray(3000, 'n'));
}

TEST_F(TagAccessTest, EditedTagsReachTheSongOnlyWithTheFile) {
  const QString path = music.song(QStringLiteral("A/B/z.flac"));
  TSong song = songOf(path);
  // The title is trimmed before it goes to either side. The year 7 is a plain number in the file
  // and "0007" in the song, and "04. " is stored as 4. A FLAC file takes the edit through a tag
  // format other than ID3v2.
  ASSERT_TRUE(WriteEditedTags(song, TagEdit{QStringLiteral("  New Title "), QStringLiteral("Ünïcode Ärtist"),
                                            QStringLiteral("Album Two"), QStringLiteral("Rock"),
                                            QStringLiteral("7"), QStringLiteral("04. ")}));
  EXPECT_EQ(song.GetTitle(), QStringLiteral("New Title"));
  EXPECT_EQ(song.GetYear(), QStringLiteral("0007"));
  TagFile tags(path);
  EXPECT_EQ(tags.title(), QStringLiteral("New Title"));
  EXPECT_EQ(tags.artist(), QStringLiteral("Ünïcode Ärtist"));
  EXPECT_EQ(tags.year(), 7u);
  EXPECT_EQ(tags.track(), 4u);
}

TEST_F(TagAccessTest, NonLatinTextReplacesALatin1TagOfAnotherProgram) {
  // An ID3v2.3 tag whose title and artist frames are Latin-1 (encoding byte 0), as older taggers
  // write them: the edit must not squeeze Cyrillic and Japanese into that encoding.
  auto frame = [](const char* id, const QByteArray& text) {
    QByteArray out(id);
    // The size counts the encoding byte as well as the text: "Band" gives 4 + 1 = 5. In ID3v2.3
    // this is a plain big-endian number, unlike the size in the tag's header.
    fixtures::appendBigEndian(out, quint64(text.size() + 1), 4);
    out.append(QByteArray(2, '\0'));  // flags
    out.append('\0');                 // Latin-1
    out.append(text);
    return out;
  };
  // 0xE9 is é in Latin-1 and would be broken as UTF-8, so reading the title right depends on the
  // encoding byte. Each frame takes 10 bytes of header, 1 of encoding and 4 of text.
  const QByteArray frames = frame("TIT2", "Caf\xe9") + frame("TPE1", "Band");
  // The length is given because the header contains zero bytes, and a C string would end at the
  // first of them.
  QByteArray tag("ID3\x03\x00\x00", 6);
  // Seven bits go into each byte, so the top bit stays clear. The two frames are 15 bytes each,
  // which gives the size bytes 0, 0, 0, 30.
  for (int shift : {21, 14, 7, 0}) tag.append(char((frames.size() >> shift) & 0x7F));  // synchsafe
  const QString path = music.bytes(QStringLiteral("A/B/old.mp3"), tag + frames + fixtures::makeMp3(2));
  // Makes sure that the handmade tag is understood before the edit; otherwise the test would not
  // be replacing a Latin-1 tag at all.
  ASSERT_EQ(TagFile(path).title(), QStringLiteral("Café"));

  TSong song(QStringLiteral("Café"), QStringLiteral("Band"), QStringLiteral("B"), path, QString(), QString(),
             QString(), QStringLiteral("Rock"), 0, 0);
  // Only title and artist are set. The fields left out are not part of the edit.
  TagEdit edit;
  edit.title = QStringLiteral("Звезда по имени Солнце");
  edit.artist = QStringLiteral("キノ");
  ASSERT_TRUE(WriteEditedTags(song, edit));
  // Reads the file the way the library does, so the texts are proved to survive the whole way out
  // and back.
  const TSongPtr read = CreateSongFromFile(path, music.root(), QStringLiteral("Rock"), music.context());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->GetTitle(), QStringLiteral("Звезда по имени Солнце"));
  EXPECT_EQ(read->GetArtist(), QStringLiteral("キノ"));
}

TEST_F(TagAccessTest, FilesWithNonLatinNamesAreTaggedAndNamedFromTheirFolders) {
  // The parts of each path are artist, album and file name, the layout the names are taken from
  // when a file has no tags.
  for (const char* name : {"Кино/Группа крови/01 Звезда.mp3", "東京/夜/02 歌.ogg"}) {
    const QString relative = QString::fromUtf8(name);
    SCOPED_TRACE(name);
    const QString path = music.song(relative);
    // Untagged: the names come from the folders, so the file was found where it lies.
    const TSongPtr untagged = CreateSongFromFile(path, music.root(), QStringLiteral("Rock"), music.context());
    ASSERT_TRUE(untagged);
    EXPECT_EQ(untagged->GetArtist(), relative.section(QLatin1Char('/'), 0, 0));
    EXPECT_EQ(untagged->GetAlbum(), relative.section(QLatin1Char('/'), 1, 1));
    // The folder names cannot supply a duration, so 3 has to come from the audio itself.
    EXPECT_EQ(untagged->GetDuration(), 3) << "TagLib opened it";
    TSong song(QStringLiteral("Заголовок"), untagged->GetArtist(), untagged->GetAlbum(), path, QString(),
               QString(), QString(), QStringLiteral("Rock"), 0, 0);
    ASSERT_TRUE(WriteTags(song));
    EXPECT_EQ(CreateSongFromFile(path, music.root(), QStringLiteral("Rock"), music.context())->GetTitle(),
              QStringLiteral("Заголовок"));
  }
}

// The cover-preloading thread reads embedded covers while the UI thread makes songs and writes
// tags; TagLib's binding shares one list of handed-out strings between them, so without
// TagLibMutex one thread's texts are freed under the other.
TEST_F(TagAccessTest, CoverReadsOnAWorkerDoNotDisturbTagWorkOnTheUiThread) {
  ScopedDataDir data;
  const QString covered = music.song(QStringLiteral("A/B/covered.mp3"));
  // The size is what the reading thread checks, so an image that is missing or damaged is not
  // counted.
  QImage cover(32, 32, QImage::Format_RGB32);
  cover.fill(qRgb(200, 40, 40));
  TSong coveredSong(QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("B"), covered, QString(),
                    QString(), QString(), QStringLiteral("Rock"), 0, 0);
  // The cover has to be in the file before the thread starts, since that thread counts on finding
  // it in each round.
  ASSERT_TRUE(SetEmbeddedCover(&coveredSong, &cover));

  constexpr int kRounds = 300;
  // Raised by the worker, hence atomic. The worker only counts; the comparison is made on the main
  // thread.
  std::atomic<int> coversRead{0};
  std::thread preloader([&] {
    for (int i = 0; i < kRounds; ++i) {
      QImage read;
      if (GetEmbeddedCover(&coveredSong, read) && read.size() == cover.size()) ++coversRead;
      TagFile(covered).title();  // texts of the binding on this thread too
    }
  });
  int songsRight = 0;
  for (int i = 0; i < kRounds; ++i) {
    // Five files are used in turn, but the title is new in each round: round 7 comes back to
    // s2.flac from round 2, so a text left from the earlier round would be noticed.
    const QString path = music.song(QStringLiteral("A/B/s%1.flac").arg(i % 5));
    const QString title = QStringLiteral("Песня %1").arg(i);
    TSong song(title, QStringLiteral("Группа"), QStringLiteral("Альбом"), path, QString(), QString(),
               QString(), QStringLiteral("Rock"), 0, 0);
    // A failed write just leaves the count short. An ASSERT here would leave the function while
    // the thread is still running, and destroying a std::thread that has not been joined ends the
    // program.
    if (!WriteTags(song)) continue;
    const TSongPtr read = CreateSongFromFile(path, music.root(), QStringLiteral("Rock"), music.context());
    if (read && read->GetTitle() == title && read->GetArtist() == QStringLiteral("Группа")) ++songsRight;
  }
  // The worker uses locals of this function by reference, so it has to be finished before they go
  // and before its count is read.
  preloader.join();
  EXPECT_EQ(coversRead.load(), kRounds);
  EXPECT_EQ(songsRight, kRounds);
}

}  // namespace

namespace {

// The song's own fields, to compare before and after a write.
SongTags SongFields(const TSong& song) {
  // Listed in the order of SongTags: title, artist, album, genre, year, track. The artist and
  // album are in the song's display form.
  return {song.GetTitle(), song.GetArtist(), song.GetAlbum(),
          song.GetGenre(), song.GetYear(),   song.GetTrack()};
}

QString Joined(const SongTags& tags) {
  // One string for the whole song, so a failed comparison prints the fields side by side, such as
  // "Old Title|Lamps, The|Album, The|Jazz|1980|03. ".
  return QStringList{tags.title, tags.artist, tags.album, tags.genre, tags.year, tags.track}.join(u'|');
}

// Starts from files whose tags are known in full, so a test can show that the fields it did not
// touch stayed the same.
class EditedTagsTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::memory().clear(); }

  // Artist and album both begin with "The", so file and song differ in two fields from the start.
  const FileTags before{QStringLiteral("Old Title"),
                        QStringLiteral("The Lamps"),
                        QStringLiteral("The Album"),
                        QStringLiteral("Jazz"),
                        1980,
                        3};
  TaggedSongFiles files;
};

// The song shows "Lamps, The"; writing back what the file said must not put that form into the file.
TEST_F(EditedTagsTest, TheFileKeepsItsOwnTextsAndTheSongItsDisplayForm) {
  const TSongPtr song = files.Song(QStringLiteral("A/B/lamps.mp3"), before);
  ASSERT_EQ(song->GetArtist(), QStringLiteral("Lamps, The"));
  // Comes from the file, as the artist shows. The track is the bare number "3", not the song's
  // "03. ".
  const SongTags texts = ReadTagTexts(*song);
  EXPECT_EQ(texts.artist, QStringLiteral("The Lamps"));
  EXPECT_EQ(texts.album, QStringLiteral("The Album"));
  EXPECT_EQ(texts.year, QStringLiteral("1980"));
  EXPECT_EQ(texts.track, QStringLiteral("3"));

  // The track is left out with nullopt, so neither the file's 3 nor the song's "03. " is touched.
  ASSERT_TRUE(WriteEditedTags(
      *song, TagEdit{texts.title, texts.artist, texts.album, texts.genre, texts.year, std::nullopt}));
  EXPECT_EQ(ReadFileTags(song->GetFileName()), before);
  // The tags are the same as before, but the stamp shows that a save did take place.
  EXPECT_EQ(TagFile(song->GetFileName()).comment(), kTagComment);
  EXPECT_EQ(song->GetArtist(), QStringLiteral("Lamps, The"));
  EXPECT_EQ(song->GetAlbum(), QStringLiteral("Album, The"));
}

TEST_F(EditedTagsTest, OnlyTheGivenFieldsChangeInTheFileAndInTheSong) {
  struct Case {
    const char* name;
    TagEdit edit;
    FileTags file;  // what the file holds afterwards
    SongTags song;  // what the song holds afterwards
  };
  const FileTags same = before;
  // What a song made from these tags holds: the articles moved to the end and the track padded to
  // "03. ".
  const SongTags kept{QStringLiteral("Old Title"), QStringLiteral("Lamps, The"), QStringLiteral("Album, The"),
                      QStringLiteral("Jazz"),      QStringLiteral("1980"),       QStringLiteral("03. ")};
  // Copies the starting tags and applies one change, so the expected value also says that the
  // other fields stay. The lambda below does the same for the song.
  auto file = [&](auto change) {
    FileTags tags = same;
    change(tags);
    return tags;
  };
  auto song = [&](auto change) {
    SongTags tags = kept;
    change(tags);
    return tags;
  };
  // In a TagEdit {} means not given and QString() means given and empty, which is why "genre
  // cleared" empties the genre while the other cases keep it. "The Bees" goes into the file as
  // typed and into the song as "Bees, The". Of "07/12. " the file takes 7 and the song the whole
  // text. "99x" changes nothing.
  const Case cases[] = {
      {"title, trimmed", TagEdit{QStringLiteral("  New  "), {}, {}, {}, {}, {}},
       file([](FileTags& t) { t.title = QStringLiteral("New"); }),
       song([](SongTags& t) { t.title = QStringLiteral("New"); })},
      {"artist as typed", TagEdit{{}, QStringLiteral("The Bees"), {}, {}, {}, {}},
       file([](FileTags& t) { t.artist = QStringLiteral("The Bees"); }),
       song([](SongTags& t) { t.artist = QStringLiteral("Bees, The"); })},
      {"album", TagEdit{{}, {}, QStringLiteral("Second"), {}, {}, {}},
       file([](FileTags& t) { t.album = QStringLiteral("Second"); }),
       song([](SongTags& t) { t.album = QStringLiteral("Second"); })},
      {"genre cleared", TagEdit{{}, {}, {}, QString(), {}, {}}, file([](FileTags& t) { t.genre.clear(); }),
       song([](SongTags& t) { t.genre.clear(); })},
      {"year padded in the song", TagEdit{{}, {}, {}, {}, QStringLiteral("7"), {}},
       file([](FileTags& t) { t.year = 7; }), song([](SongTags& t) { t.year = QStringLiteral("0007"); })},
      {"year not a number", TagEdit{{}, {}, {}, {}, QStringLiteral("99x"), {}}, same, kept},
      {"track", TagEdit{{}, {}, {}, {}, {}, QStringLiteral("07/12. ")},
       file([](FileTags& t) { t.track = 7; }),
       song([](SongTags& t) { t.track = QStringLiteral("07/12. "); })},
      {"nothing", TagEdit{}, same, kept},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The file is made anew for each case, so no case builds on the edit before it.
    const TSongPtr edited = files.Song(QStringLiteral("A/B/fields.mp3"), before);
    ASSERT_EQ(Joined(SongFields(*edited)), Joined(kept));
    // True even for the year "99x" and for an empty edit: nothing to change is not a failure.
    ASSERT_TRUE(WriteEditedTags(*edited, c.edit));
    EXPECT_EQ(ReadFileTags(edited->GetFileName()), c.file);
    EXPECT_EQ(Joined(SongFields(*edited)), Joined(c.song));
  }
}

TEST_F(EditedTagsTest, AFileThatCannotBeReadGivesTheSongsOwnFields) {
  const QString noise = files.music.bytes(QStringLiteral("A/B/noise.mp3"), QByteArray(3000, 'n'));
  TSong song(QStringLiteral("Title"), QStringLiteral("The Lamps"), QStringLiteral("Album"), noise,
             QStringLiteral("Pop"), QString(), QStringLiteral("05/12. "), QStringLiteral("Rock"), 0, 0);
  // The file cannot be opened, so the texts come from the song. That is why the artist is "Lamps,
  // The" here, where a readable file would give its own spelling.
  const SongTags texts = ReadTagTexts(song);
  EXPECT_EQ(texts.artist, QStringLiteral("Lamps, The"));
  EXPECT_EQ(texts.genre, QStringLiteral("Pop"));
  EXPECT_EQ(texts.year, QString()) << "0000 is no year";
  // The song's "05/12. " is cut down to the bare number, the same form a readable file gives.
  EXPECT_EQ(texts.track, QStringLiteral("5"));
  TagEdit edit;
  edit.title = QStringLiteral("Other");
  // The fallback is for reading alone: an edit to the same file is refused, and the song keeps its
  // title.
  EXPECT_FALSE(WriteEditedTags(song, edit));
  EXPECT_EQ(song.GetTitle(), QStringLiteral("Title"));
  EXPECT_TRUE(LogContains(QStringLiteral("Unable to tag file=<") + noise + QStringLiteral(">")));
}

}  // namespace
