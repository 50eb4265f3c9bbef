/*
 * Checks a song object: its tag texts in display form, the companion file names derived from its
 * path, its cover thumbnail and its category. Songs are made with texts on the heap, in a
 * huge-page slab, or beside a neighbour whose texts they may share, and must behave the same in
 * all three. Several tests edit and read one song from two threads. Others compare the number of
 * live slabs before and after, to show that memory is shared and given back. Tests that depend on
 * the global first-letter setting set it before making their songs.
 */
#include "core/TSong.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

#include "core/DisplayNames.h"
#include "core/TagTextNeedle.h"
#include "platform/memory/HugePageSlabs.h"
#include "platform/memory/SlabAllocator.h"
#include "tests/support/TestEnvironment.h"

namespace {

// The tags are fixed, so tests built on this vary just the path and the category.
TSongPtr songAt(const QString& fileName, const QString& category = QStringLiteral("Music")) {
  return std::make_shared<TSong>(QStringLiteral("Title"), QStringLiteral("Artist"), QStringLiteral("Album"),
                                 fileName, QStringLiteral("Rock"), QStringLiteral("1999"),
                                 QStringLiteral("3"), category, 0, 0);
}

// The assertion returns from this helper alone; a caller goes on after a failed save, with the
// failure recorded.
void writePicture(const QString& path, int width = 640, int height = 480) {
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  ASSERT_TRUE(picture.save(path, "JPEG"));
}

}  // namespace

// Display form trims the text and moves a leading article to the end with a capital, so " the song
// " becomes "song, The" even with the first-letter setting off. The year is filled to four
// characters. The state and gain of -1 mean that neither has been determined yet.
TEST(TSong, ConstructorStoresFieldsInDisplayFormAndStartsUnmeasured) {
  SetFirstLetterToUppercase(false);
  TSong song(QStringLiteral(" the song "), QStringLiteral("The Lamps"), QStringLiteral("the best of"),
             QStringLiteral("/m/a.mp3"), QStringLiteral("pop"), QStringLiteral("85"), QStringLiteral("07"),
             QStringLiteral("Music"), 215, 4);
  EXPECT_EQ(song.GetTitle(), QStringLiteral("song, The"));
  EXPECT_EQ(song.GetArtist(), QStringLiteral("Lamps, The"));
  EXPECT_EQ(song.GetAlbum(), QStringLiteral("best of, The"));
  EXPECT_EQ(song.GetGenre(), QStringLiteral("pop"));
  EXPECT_EQ(song.GetYear(), QStringLiteral("0085"));
  EXPECT_EQ(song.GetTrack(), QStringLiteral("07"));
  EXPECT_EQ(song.GetDuration(), 215);
  EXPECT_EQ(song.GetRating(), 4);
  EXPECT_EQ(song.GetCdgState(), -1);
  EXPECT_FALSE(song.IsRandomSong());
  EXPECT_EQ(song.GainFactor, -1);
  EXPECT_FALSE(song.CoverCached);
}

TEST(TSong, YearIsLeftFilledToFourCharactersAndNoYearShowsAsADash) {
  // The dash stands for a stored "0000" and nothing else: "0" is filled to that and shows a dash,
  // while "00000" is already longer than four characters and shows as it is.
  const struct {
    const char* given;
    const char* stored;
    const char* shown;
  } cases[] = {{"", "0000", "-"},           {"0", "0000", "-"},          {"7", "0007", "0007"},
               {"85", "0085", "0085"},      {"999", "0999", "0999"},     {"1999", "1999", "1999"},
               {"12345", "12345", "12345"}, {"00000", "00000", "00000"}, {"ab", "00ab", "00ab"}};
  auto song = songAt(QStringLiteral("/m/a.mp3"));
  for (const auto& c : cases) {
    song->SetYear(QString::fromUtf8(c.given));
    EXPECT_EQ(song->GetYear(), QString::fromUtf8(c.stored)) << c.given;
    EXPECT_EQ(song->GetShownYear(), QString::fromUtf8(c.shown)) << c.given;
  }
}

TEST(TSong, EachTextChangesAloneWhateverItsScript) {
  SetFirstLetterToUppercase(false);
  using Getter = QString (TSong::*)() const;
  using Setter = void (TSong::*)(const QString&);
  // Getter and setter are paired by field, so the loops below can set each field in turn and read
  // all seven.
  const struct {
    const char* field;
    Getter get;
    Setter set;
  } fields[] = {{"file name", &TSong::GetFileName, &TSong::SetFileName},
                {"title", &TSong::GetTitle, &TSong::SetTitle},
                {"artist", &TSong::GetArtist, &TSong::SetArtist},
                {"album", &TSong::GetAlbum, &TSong::SetAlbum},
                {"genre", &TSong::GetGenre, &TSong::SetGenre},
                {"year", &TSong::GetYear, &TSong::SetYear},
                {"track", &TSong::GetTrack, &TSong::SetTrack}};
  // Multi-byte letters, a surrogate pair, an empty text and a long one.
  const QString texts[] = {QStringLiteral("\u00c9mile Z\u00fcrich"), QStringLiteral("\u4e2d\u6587"),
                           QStringLiteral("\U0001F3B5 x"), QString(), QString(300, u'\u00e9')};
  for (const auto& changed : fields) {
    // Lengths count UTF-16 units. The two Chinese letters make a year of "00" and the text, while
    // the surrogate pair, the space and the x are already four units and get no filling.
    for (const QString& text : texts) {
      // A fresh song for each text, so that one change cannot hide what an earlier one damaged.
      TSong song(QStringLiteral("T\u00eftle"), QStringLiteral("\u00c5rtist"), QStringLiteral("Alb\u00fcm"),
                 QStringLiteral("/m/\u00e4/s.mp3"), QStringLiteral("G"), QStringLiteral("1999"),
                 QStringLiteral("3"), QStringLiteral("Music"), 0, 0);
      QStringList before;
      for (const auto& field : fields) before << (song.*field.get)();
      // The year is stored left-filled; every other text as given.
      const QString stored = QString::fromUtf8(changed.field) == QStringLiteral("year") && text.size() < 4
                                 ? QString(4 - text.size(), u'0') + text
                                 : text;
      (song.*changed.set)(text);
      // All the fields are read, not just the changed one: a text that grows or shrinks must not
      // shift or overwrite its neighbours.
      for (int i = 0; i < int(std::size(fields)); ++i) {
        const QString expected = &fields[i] == &changed ? stored : before.at(i);
        EXPECT_EQ((song.*fields[i].get)(), expected)
            << changed.field << " set, " << fields[i].field << " read";
      }
      EXPECT_EQ(song.HasFileName(song.GetFileName().toUtf8()), true) << changed.field;
      // The artist's bytes, exactly: a neighbour's text or another case is not it.
      EXPECT_TRUE(song.HasArtist(song.GetArtist().toUtf8())) << changed.field;
      // The added "x" is needed because an empty artist, or one in a script without case, is equal
      // to its own upper case.
      EXPECT_FALSE(song.HasArtist(song.GetArtist().toUpper().toUtf8() + "x")) << changed.field;
      EXPECT_EQ(song.HasArtist(song.GetAlbum().toUtf8()), song.GetAlbum() == song.GetArtist())
          << changed.field;
    }
  }
}

TEST(TSong, TheFileNameReadsWholeWhileAnotherThreadEditsTags) {
  auto song = songAt(QStringLiteral("/m/steady/name.mp3"));
  std::atomic<bool> done{false};
  std::thread editor([&] {
    // Titles of 5 and 200 characters alternate, so the room the texts need changes with each edit
    // while the other thread is reading.
    for (int i = 0; i < 5000; ++i) song->SetTitle(i % 2 ? QStringLiteral("short") : QString(200, u'x'));
    done = true;
  });
  int mismatches = 0;
  while (!done) mismatches += song->GetFileName() != QStringLiteral("/m/steady/name.mp3");
  // Joined before the checks, as a thread object destroyed while joinable ends the program.
  editor.join();
  EXPECT_EQ(mismatches, 0);
}

// Edits of one song from two threads at once, of texts in the same block
// and in the other: every edit stays, none is undone by the other's.
TEST(TSong, EditsFromTwoThreadsAtOnceEachKeepTheirText) {
  // The title is edited in each row by the second thread; the rows choose which text the first
  // thread edits against it.
  const struct {
    const char* name;
    void (TSong::*other)(const QString&);
    QString (TSong::*read)() const;
  } cases[] = {
      {"the other block", &TSong::SetArtist, &TSong::GetArtist},
      {"the same block", &TSong::SetTrack, &TSong::GetTrack},
  };
  constexpr int kEdits = 20000;
  for (const auto& c : cases) {
    auto song = songAt(QStringLiteral("/m/steady/name.mp3"));
    std::thread editor([&] {
      for (int i = 0; i < kEdits; ++i) song->SetTitle(QStringLiteral("Title %1").arg(i));
    });
    for (int i = 0; i < kEdits; ++i) (song.get()->*c.other)(QStringLiteral("%1").arg(i));
    editor.join();
    // The last value written by each thread is number 19999. A setter that put back a stale copy
    // of the other's text would leave an older number here.
    EXPECT_EQ(song->GetTitle(), QStringLiteral("Title %1").arg(kEdits - 1)) << c.name;
    EXPECT_EQ((song.get()->*c.read)(), QStringLiteral("%1").arg(kEdits - 1)) << c.name;
  }
}

// The import makes its songs with their texts in a huge-page slab; such a
// song reads, compares and changes as one whose texts are on the heap, and
// gives its slab back when it goes.
TEST(TSong, ASongWithItsTextsInASlabReadsAndChangesAsAnyOther) {
  if (!HugePageSlabs::Enabled()) GTEST_SKIP() << "slabs are off where the memory is checked";
  // Remembers the setting as it is now and puts it back at the end of the test, whichever way the
  // test ends.
  const ScopedRestore firstLetter([before = FirstLetterToUppercase()] { SetFirstLetterToUppercase(before); });
  SetFirstLetterToUppercase(true);
  const TSong::Utf8Texts texts{"the title", "\xc3\x85rtist", "Album", "/m/\xc3\xa4/song.mp3", "Pop", "85",
                               "3"};
  const TSong onHeap(texts, QStringLiteral("Music"), 180, 2, true);
  // Counted before the song is made, so the final check is a difference and does not depend on
  // slabs other code holds.
  const std::size_t slabsBefore = HugePageSlabs::LiveSlabs();
  TSongPtr inSlab;
  // The making thread has ended before the first read, so the song and its slab must outlive the
  // thread that made them.
  std::thread([&] {
    inSlab = std::allocate_shared<TSong>(SlabAllocator<TSong>(), texts, QStringLiteral("Music"), 180, 2, true,
                                         true);
  }).join();
  for (const auto get : {&TSong::GetTitle, &TSong::GetArtist, &TSong::GetAlbum, &TSong::GetFileName,
                         &TSong::GetGenre, &TSong::GetYear, &TSong::GetTrack})
    EXPECT_EQ(((*inSlab).*get)(), (onHeap.*get)());
  // Checked against a literal as well, since the comparison above would pass if both songs were
  // wrong in the same way.
  EXPECT_EQ(inSlab->GetTitle(), QStringLiteral("Title, The"));
  EXPECT_TRUE(inSlab->SameFileName(onHeap));
  EXPECT_EQ(inSlab->FileNameHash(7), onHeap.FileNameHash(7));

  // Texts set later, while another thread reads the file name the whole time.
  std::atomic<bool> done{false};
  // The title's length changes with each edit, and the album is set just once at the end, so a
  // later check can tell that this edit stayed.
  std::thread editor([&] {
    for (int i = 0; i < 2000; ++i) inSlab->SetTitle(i % 2 ? QStringLiteral("short") : QString(200, u'x'));
    inSlab->SetAlbum(QStringLiteral("Other"));
    done = true;
  });
  int mismatches = 0;
  while (!done) mismatches += inSlab->GetFileName() != onHeap.GetFileName();
  editor.join();
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(inSlab->GetAlbum(), QStringLiteral("Other"));
  EXPECT_EQ(inSlab->GetArtist(), onHeap.GetArtist());

  // This is the last reference, so it frees the song together with the shared pointer's own
  // bookkeeping, which allocate_shared puts in the same allocation.
  inSlab.reset();
  EXPECT_EQ(HugePageSlabs::LiveSlabs(), slabsBefore) << "the song and its texts gave their slab back";
}

// The names come from the path alone; none of these files exists. For "/music/Band/Live/01
// Intro.mp3" the song's files keep the name without ".mp3", and the album's take the name of the
// last folder, "Live".
TEST(TSong, DerivesCompanionPathsFromTheFileName) {
  const struct {
    const char* fileName;
    const char* extension;
    // False means video: whatever is not a known audio extension counts as one, here ".mp2",
    // ".opus" and a name with no extension. The extension is compared in lower case, so
    // "Track.MP3" is audio.
    bool audio;
    const char* cdg;
    // In the root folder the folder name is empty, so the album cover becomes "/.jpg". In
    // "/A/B.d/noext" the dot belongs to the folder and is not taken for an extension.
    const char* albumCover;
    const char* albumThumb;
    const char* songCover;
    const char* songThumb;
    const char* folderCover;
  } cases[] = {
      {"/music/Band/Live/01 Intro.mp3", ".mp3", true, "/music/Band/Live/01 Intro.cdg",
       "/music/Band/Live/Live.jpg", "/music/Band/Live/Live_thumb.jpg", "/music/Band/Live/01 Intro.jpg",
       "/music/Band/Live/01 Intro_thumb.jpg", "/music/Band/Live/folder.jpg"},
      // The cover name drops the real extension, whatever its length.
      {"/A/B/song.flac", ".flac", true, "/A/B/song.cdg", "/A/B/B.jpg", "/A/B/B_thumb.jpg", "/A/B/song.jpg",
       "/A/B/song_thumb.jpg", "/A/B/folder.jpg"},
      {"/A/B/Track.MP3", ".mp3", true, "/A/B/Track.cdg", "/A/B/B.jpg", "/A/B/B_thumb.jpg", "/A/B/Track.jpg",
       "/A/B/Track_thumb.jpg", "/A/B/folder.jpg"},
      {"/A/B/clip.mp2", ".mp2", false, "/A/B/clip.cdg", "/A/B/B.jpg", "/A/B/B_thumb.jpg", "/A/B/clip.jpg",
       "/A/B/clip_thumb.jpg", "/A/B/folder.jpg"},
      {"/A/B/clip.opus", ".opus", false, "/A/B/clip.cdg", "/A/B/B.jpg", "/A/B/B_thumb.jpg", "/A/B/clip.jpg",
       "/A/B/clip_thumb.jpg", "/A/B/folder.jpg"},
      {"/A/B.d/noext", "", false, "/A/B.d/noext.cdg", "/A/B.d/B.d.jpg", "/A/B.d/B.d_thumb.jpg",
       "/A/B.d/noext.jpg", "/A/B.d/noext_thumb.jpg", "/A/B.d/folder.jpg"},
      {"/A/my.song.v2.Wv", ".wv", true, "/A/my.song.v2.cdg", "/A/A.jpg", "/A/A_thumb.jpg",
       "/A/my.song.v2.jpg", "/A/my.song.v2_thumb.jpg", "/A/folder.jpg"},
      // A file in the root folder gets no doubled delimiter.
      {"/x.mp3", ".mp3", true, "/x.cdg", "/.jpg", "/_thumb.jpg", "/x.jpg", "/x_thumb.jpg", "/folder.jpg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fileName);
    const auto song = songAt(QString::fromUtf8(c.fileName));
    EXPECT_EQ(song->GetExtension(), QString::fromUtf8(c.extension));
    EXPECT_EQ(song->IsAudio(), c.audio);
    EXPECT_EQ(song->IsVideo(), !c.audio);
    EXPECT_EQ(song->GetCdgFile(), QString::fromUtf8(c.cdg));
    EXPECT_EQ(song->GetAlbumCover(), QString::fromUtf8(c.albumCover));
    EXPECT_EQ(song->GetAlbumThumb(), QString::fromUtf8(c.albumThumb));
    EXPECT_EQ(song->GetSongCover(), QString::fromUtf8(c.songCover));
    EXPECT_EQ(song->GetSongThumb(), QString::fromUtf8(c.songThumb));
    EXPECT_EQ(song->GetFolderCover(), QString::fromUtf8(c.folderCover));
  }
}

TEST(TSong, EveryAudioExtensionIsAudioAndPathsFollowARename) {
  for (const char* ext : {".mp3", ".ogg", ".wma", ".flac", ".aac", ".ac3", ".alac", ".ape", ".m4a", ".mpc",
                          ".ofr", ".spx", ".tta", ".wav", ".wv"}) {
    EXPECT_TRUE(songAt(QStringLiteral("/m/a") + QString::fromUtf8(ext))->IsAudio()) << ext;
  }
  auto song = songAt(QStringLiteral("/m/old/a.mp3"));
  // Both the folder and the kind of file change, so an answer remembered from the old name would
  // show in one of the checks below.
  song->SetFileName(QStringLiteral("/m/new/b.mkv"));
  EXPECT_TRUE(song->IsVideo());
  EXPECT_EQ(song->GetExtension(), QStringLiteral(".mkv"));
  EXPECT_EQ(song->GetAlbumCover(), QStringLiteral("/m/new/new.jpg"));
  EXPECT_EQ(song->GetSongCover(), QStringLiteral("/m/new/b.jpg"));
}

// The track address has no file extension, so the category alone makes it audio, and it is
// compared with its case.
TEST(TSong, SpotifyIsAudioOnlyWithTheExactCategory) {
  EXPECT_TRUE(songAt(QStringLiteral("spotify:track:4uLU6hMC"), QStringLiteral("Spotify"))->IsAudio());
  EXPECT_TRUE(songAt(QStringLiteral("spotify:track:4uLU6hMC"), QStringLiteral("Spotify"))->IsSpotify());
  EXPECT_FALSE(songAt(QStringLiteral("spotify:track:4uLU6hMC"), QStringLiteral("spotify"))->IsAudio());
  // A streamed song has no folder and so no cover to look for.
  EXPECT_EQ(songAt(QStringLiteral("spotify:track:4uLU6hMC"), QStringLiteral("Spotify"))->GetCoverThumbnail(),
            QStringLiteral("0"));
}

TEST(TSong, KaraokeFileIsTestedOncePerFileNameAndFoundInAnyCase) {
  QTemporaryDir dir;
  // The derived name ends in ".cdg", so finding this file needs a search that ignores case.
  writeFileBytes(dir.filePath(QStringLiteral("Song.CDG")), "cdg");
  auto song = songAt(dir.filePath(QStringLiteral("Song.mp3")));
  EXPECT_TRUE(song->HasCdg());

  auto other = songAt(dir.filePath(QStringLiteral("Other.mp3")));
  EXPECT_FALSE(other->HasCdg());
  // The file appears after the question was first asked, so a second look at the disk would now
  // answer true.
  writeFileBytes(dir.filePath(QStringLiteral("Other.cdg")), "cdg");
  EXPECT_FALSE(other->HasCdg()) << "the first answer is remembered";

  // A new name is a new file: its karaoke graphics are looked for again.
  other->SetFileName(dir.filePath(QStringLiteral("Song.mp3")));
  // Setting the file name puts the state back to -1, not yet tested, so the next call looks at the
  // disk again.
  EXPECT_EQ(other->GetCdgState(), -1);
  EXPECT_TRUE(other->HasCdg());
}

TEST(TSong, CoverThumbnailPrefersAnExistingSongThumbnailAndWritesNothing) {
  QTemporaryDir dir;
  writePicture(dir.filePath(QStringLiteral("a_thumb.jpg")));
  writePicture(dir.filePath(QStringLiteral("folder.jpg")));
  const auto song = songAt(dir.filePath(QStringLiteral("a.mp3")));
  EXPECT_EQ(song->GetCoverThumbnail(), dir.filePath(QStringLiteral("a_thumb.jpg")));
  // The folder picture is there as well and could have been turned into an album thumbnail; the
  // existing song thumbnail must stop the search before that.
  EXPECT_FALSE(QFileInfo::exists(song->GetAlbumThumb()));
}

TEST(TSong, CoverThumbnailIsWrittenFromAFolderCoverAndThenReused) {
  QTemporaryDir dir;
  QDir(dir.path()).mkdir(QStringLiteral("Live"));
  const QString folder = dir.filePath(QStringLiteral("Live"));
  writePicture(folder + QStringLiteral("/Folder.JPG"));  // a user's spelling counts too
  const auto song = songAt(folder + QStringLiteral("/01 Intro.flac"));

  // The source is the folder's picture, which belongs to the album, so the result is named after
  // the folder "Live" and not after the song.
  const QString thumb = song->GetCoverThumbnail();
  ASSERT_EQ(thumb, folder + QStringLiteral("/Live_thumb.jpg"));
  QImageReader reader(thumb);
  EXPECT_EQ(reader.format(), QByteArray("jpeg"));
  // The source is 640 x 480, so the thumbnail is square whatever the shape of the picture.
  EXPECT_EQ(reader.size(), QSize(400, 400));

  QFile::remove(folder + QStringLiteral("/Folder.JPG"));
  EXPECT_EQ(song->GetCoverThumbnail(), thumb) << "the album thumbnail answers without its source";
}

TEST(TSong, CoverThumbnailCandidatesInOrder) {
  // A song in "/<dir>/Live", the files beside it, and the file the thumbnail
  // must come from (written to the named thumbnail) or "0".
  const struct {
    // Rows with two files set a stronger candidate beside a weaker one. The song's own cover comes
    // before the album's, a thumbnail under the old song name before the album cover, and an
    // existing album thumbnail before the folder picture.
    const char* song;
    std::vector<const char*> files;
    const char* expected;
  } cases[] = {
      {"Song.flac", {"Song.jpg", "Live.jpg"}, "Song_thumb.jpg"},
      {"Song.flac", {"Song..jpg", "folder.jpg"}, "Song_thumb.jpg"},  // the old cover name is still read
      {"Song.flac", {"Song._thumb.jpg", "Live.jpg"}, "Song._thumb.jpg"},
      {"Song.flac", {"Live_thumb.jpg", "folder.jpg"}, "Live_thumb.jpg"},
      {"Song.flac", {"Live.jpg"}, "Live_thumb.jpg"},
      {"Song.flac", {}, "0"},
      // The old name cut four characters, so it only ever existed for longer
      // extensions; a shorter one must not reach another song's cover.
      {"x1.wv", {"x.jpg"}, "0"},
      {"x1.wv", {"x_thumb.jpg"}, "0"},
      {"ab.mp3", {"a.jpg"}, "0"},
  };
  for (const auto& c : cases) {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("Live"));
    const QString folder = dir.filePath(QStringLiteral("Live"));
    // Real pictures are written, because a candidate has to be decoded before a thumbnail can be
    // made from it.
    for (const char* file : c.files) writePicture(folder + u'/' + QString::fromUtf8(file));
    const auto song = songAt(folder + u'/' + QString::fromUtf8(c.song));
    const QString expected = QString::fromUtf8(c.expected);
    EXPECT_EQ(song->GetCoverThumbnail(),
              expected == QStringLiteral("0") ? expected : folder + u'/' + expected)
        << c.song << " " << c.expected;
  }
}

// Cutting four characters from "Song.flac" leaves "Song.", hence the two dots in "Song..jpg". For
// ".mp3" the cut would give the present name, and for ".wv" it would eat into the title, so these
// return an empty string.
TEST(TSong, OldCoverNamesExistOnlyForExtensionsLongerThanThreeLetters) {
  EXPECT_EQ(songAt(QStringLiteral("/m/Song.flac"))->GetLegacySongCover(), QStringLiteral("/m/Song..jpg"));
  EXPECT_EQ(songAt(QStringLiteral("/m/Song.flac"))->GetLegacySongThumb(),
            QStringLiteral("/m/Song._thumb.jpg"));
  for (const char* name : {"/m/x1.wv", "/m/Song.mp3", "/m/Song"}) {
    EXPECT_EQ(songAt(QString::fromUtf8(name))->GetLegacySongCover(), QString()) << name;
    EXPECT_EQ(songAt(QString::fromUtf8(name))->GetLegacySongThumb(), QString()) << name;
  }
}

TEST(TSong, AnUnreadableCoverFallsThroughToTheNextCandidate) {
  QTemporaryDir dir;
  // The file exists under the best candidate's name but cannot be decoded, so being present is not
  // enough to be chosen.
  writeFileBytes(dir.filePath(QStringLiteral("a.jpg")), "not a picture");
  const auto song = songAt(dir.filePath(QStringLiteral("a.mp3")));
  EXPECT_EQ(song->GetCoverThumbnail(), QStringLiteral("0"));
  EXPECT_FALSE(QFileInfo::exists(song->GetSongThumb()));

  writePicture(dir.filePath(QStringLiteral("folder.jpg")));
  // The broken song cover is still there, so it is passed over again and the folder picture is
  // used. The result is the album thumbnail, and no song thumbnail is left behind.
  EXPECT_EQ(song->GetCoverThumbnail(), song->GetAlbumThumb());
  EXPECT_FALSE(QFileInfo::exists(song->GetSongThumb()));
}

TEST(TSong, TagTextsHoldingANeedleAreTitleArtistAlbumGenreAndStoredYear) {
  SetFirstLetterToUppercase(false);
  // The file name and the track are not searched; the year is searched as stored.
  TSong song(QStringLiteral("Opening"), QStringLiteral("\u00c5rtist"), QStringLiteral("Coastline"),
             QStringLiteral("/music/path/x.mp3"), QStringLiteral("Rock"), QStringLiteral("85"),
             QStringLiteral("track9"), QStringLiteral("Music"), 0, 0);
  // The year was given as "85" but is found as "0085", its stored form. The 9 occurs in the track
  // alone, so finding it would mean the track is searched. An empty needle is found in any song.
  const struct {
    const char* text;
    bool found;
  } cases[] = {{"OPEN", true},  {"\u00e5rt", true}, {"line", true}, {"rOCK", true},   {"0085", true},
               {"path", false}, {"track", false},   {"9", false},   {"Music", false}, {"", true}};
  for (const auto& c : cases)
    EXPECT_EQ(song.TagTextsContain(TagTextNeedle(QString::fromUtf8(c.text))), c.found) << c.text;
  // A tag edited later is searched in its new form.
  song.SetGenre(QStringLiteral("\u212Aeys"));
  // The genre now begins with U+212A, the Kelvin sign, which folds to a plain k, so "KEY" must
  // find it.
  EXPECT_TRUE(song.TagTextsContain(TagTextNeedle(QStringLiteral("KEY"))));
  EXPECT_FALSE(song.TagTextsContain(TagTextNeedle(QStringLiteral("rock"))));
}

// The import makes each song with the one made before it as its folder
// neighbour: whatever the two have in common, each reads, compares and
// changes its own texts as a song made alone.
TEST(TSong, ASongMadeBesideAnotherReadsAndChangesItsOwnTexts) {
  const ScopedRestore firstLetter([before = FirstLetterToUppercase()] { SetFirstLetterToUppercase(before); });
  SetFirstLetterToUppercase(false);
  const TSong::Utf8Texts base{"T1", "Artist", "Album", "/m/a/01 T1.mp3", "Pop", "1999", "1"};
  // The first row has folder, artist, album, genre and year in common with the neighbour. Most
  // others change one of them, so that sharing must be given up for that text, and the last rows
  // have paths with little or nothing to share.
  const struct {
    const char* what;
    TSong::Utf8Texts texts;
  } cases[] = {
      {"all of the folder the same", {"T2", "Artist", "Album", "/m/a/02 T2.mp3", "Pop", "1999", "2"}},
      {"another folder", {"T2", "Artist", "Album", "/m/b/02 T2.mp3", "Pop", "1999", "2"}},
      {"another artist", {"T2", "the Other", "Album", "/m/a/02 T2.mp3", "Pop", "1999", "2"}},
      {"another album", {"T2", "Artist", "Album 2", "/m/a/02 T2.mp3", "Pop", "1999", "2"}},
      {"another genre", {"T2", "Artist", "Album", "/m/a/02 T2.mp3", "Rock", "1999", "2"}},
      {"another year", {"T2", "Artist", "Album", "/m/a/02 T2.mp3", "Pop", "85", "2"}},
      {"a folder inside the neighbour's", {"T2", "Artist", "Album", "/m/a/cd2/02.mp3", "Pop", "1999", "2"}},
      {"in the root", {"T2", "Artist", "Album", "/02 T2.mp3", "Pop", "1999", "2"}},
      {"no folder", {"T2", "Artist", "Album", "spotify:track:x2", "Pop", "1999", "2"}},
      {"no file name", {"T2", "Artist", "Album", "", "Pop", "1999", "2"}},
      {"the same file name", {"T2", "Artist", "Album", "/m/a/01 T1.mp3", "Pop", "1999", "2"}},
  };
  using Getter = QString (TSong::*)() const;
  const Getter getters[] = {&TSong::GetTitle, &TSong::GetArtist, &TSong::GetAlbum, &TSong::GetFileName,
                            &TSong::GetGenre, &TSong::GetYear,   &TSong::GetTrack};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto neighbour = std::make_shared<TSong>(base, QStringLiteral("Music"), 1, 1, false);
    // The two songs named "alone" have the same texts but no neighbour, and serve as the expected
    // answers before and after the changes.
    const TSong neighbourAlone(base, QStringLiteral("Music"), 1, 1, false);
    const auto song =
        std::make_shared<TSong>(c.texts, QStringLiteral("Music"), 2, 2, false, false, neighbour.get());
    const TSong alone(c.texts, QStringLiteral("Music"), 2, 2, false);
    for (const Getter get : getters) EXPECT_EQ(((*song).*get)(), (alone.*get)());
    EXPECT_TRUE(song->HasFileName(c.texts.fileName));
    EXPECT_TRUE(song->SameFileName(alone));
    // True in the last row alone, where both songs have the same path.
    EXPECT_EQ(song->SameFileName(*neighbour), c.texts.fileName == base.fileName);
    // The hash must equal that of the plain UTF-8 path with the same seed, however the song keeps
    // its path; otherwise a lookup by path would miss it.
    EXPECT_EQ(song->FileNameHash(3), qHash(c.texts.fileName, 3));
    EXPECT_TRUE(song->HasArtist(alone.GetArtist().toUtf8()));
    EXPECT_EQ(song->IsAudio(), alone.IsAudio());

    // A change to one is not a change to the other, whichever changes.
    song->SetArtist(QStringLiteral("Changed"));
    song->SetYear(QStringLiteral("7"));
    neighbour->SetFileName(QStringLiteral("/m/moved/x.flac"));
    neighbour->SetGenre(QStringLiteral("Jazz"));
    // The song changed its artist and year, the neighbour its path and genre. Each is then read on
    // both sides: the changed text where it was set, and the old one in the other song.
    EXPECT_EQ(song->GetArtist(), QStringLiteral("Changed"));
    EXPECT_EQ(song->GetYear(), QStringLiteral("0007"));
    EXPECT_EQ(song->GetFileName(), alone.GetFileName());
    EXPECT_EQ(song->GetGenre(), alone.GetGenre());
    EXPECT_EQ(neighbour->GetArtist(), neighbourAlone.GetArtist());
    EXPECT_EQ(neighbour->GetYear(), neighbourAlone.GetYear());
    EXPECT_EQ(neighbour->GetFileName(), QStringLiteral("/m/moved/x.flac"));
    EXPECT_EQ(neighbour->GetAlbum(), neighbourAlone.GetAlbum());
    EXPECT_TRUE(neighbour->HasFileName("/m/moved/x.flac"));
  }
}

// A library of a million songs holds a folder's path, artist and album once,
// not once a song: songs of one folder made one after another, each beside
// the one before, take about the room of the one folder.
TEST(TSong, SongsOfOneFolderMadeOneAfterAnotherHoldItsTextsOnce) {
  if (!HugePageSlabs::Enabled()) GTEST_SKIP() << "slabs are off where the memory is checked";
  // A folder long enough that 120 copies of it would fill more than a
  // 4 MB slab, so holding it once shows in the slabs mapped.
  const QByteArray folder = "/m/" + QByteArray(40000, 'f') + '/';
  const std::size_t slabsBefore = HugePageSlabs::LiveSlabs();
  std::vector<TSongPtr> songs;
  std::size_t slabsMapped = 0;
  // A single thread makes all the songs. Without sharing, their paths alone would take 120 x 40000
  // = 4.8 million bytes, more than one slab.
  std::thread([&] {
    for (int i = 0; i < 120; ++i) {
      const QByteArray title = "Song " + QByteArray::number(i);
      const QByteArray fileName = folder + title + ".mp3";
      // The neighbour's address is taken before push_back runs. It points at the song itself,
      // which stays where it is when the vector grows and moves its shared pointers.
      songs.push_back(std::allocate_shared<TSong>(
          SlabAllocator<TSong>(), TSong::Utf8Texts{title, "Artist", "Album", fileName, "Pop", "2001", "1"},
          QStringLiteral("Music"), 100, 0, false, true, songs.empty() ? nullptr : songs.back().get()));
    }
    // Counted inside the thread, before it ends, while all 120 songs are alive.
    slabsMapped = HugePageSlabs::LiveSlabs() - slabsBefore;
  }).join();
  EXPECT_EQ(slabsMapped, 1u);
  // A song from the middle of the chain, whose neighbour had a neighbour itself, still joins the
  // shared folder to its own name.
  EXPECT_EQ(songs[57]->GetFileName(), QString::fromUtf8(folder + "Song 57.mp3"));
  songs.clear();
  EXPECT_EQ(HugePageSlabs::LiveSlabs(), slabsBefore) << "the songs and their texts gave their slab back";
}

TEST(TSong, ACategoryReadsAsSetAndStaysReadableAfterAChange) {
  auto first = songAt(QStringLiteral("/m/a.mp3"), QStringLiteral("Karaoke"));
  // The text is put together from two pieces, so it does not begin as the same string data as the
  // first song's category. Equal addresses below then show that equal texts are kept once.
  auto second = songAt(QStringLiteral("/m/b.mp3"), QString(QStringLiteral("Kara")) + QStringLiteral("oke"));
  // The reference is held across the change on purpose: a kept category text must be neither
  // edited nor freed when a song moves to another one.
  const QString& before = first->GetCategory();
  EXPECT_EQ(&before, &second->GetCategory()) << "one text for every song of a category";
  first->SetCategory(QStringLiteral("Spotify"));
  EXPECT_EQ(first->GetCategory(), QStringLiteral("Spotify"));
  EXPECT_TRUE(first->IsSpotify());
  EXPECT_EQ(before, QStringLiteral("Karaoke"));
  EXPECT_EQ(second->GetCategory(), QStringLiteral("Karaoke"));
}

TEST(TSong, CategoriesBeyondOneChunkReadBackWhileOtherThreadsAddMore) {
  // Two threads name new categories at once, far past the first chunk of kept
  // texts; every song reads its own back, and a reader sees each whole.
  constexpr int kEach = 5000;
  // One list for each thread, so the lists need no lock and the category store is all the threads
  // share.
  std::vector<TSongPtr> songs[2];
  std::atomic<int> readsWrong{0};
  const auto add = [&](int thread) {
    for (int i = 0; i < kEach; ++i) {
      const QString category = QStringLiteral("Chunked %1 %2").arg(thread).arg(i);
      songs[thread].push_back(songAt(QStringLiteral("/m/%1/%2.mp3").arg(thread).arg(i), category));
      // Read back at once, while the other thread is still adding. The errors are counted
      // atomically and checked after the join.
      if (songs[thread].back()->GetCategory() != category) ++readsWrong;
    }
  };
  std::thread other(add, 1);
  add(0);
  other.join();
  EXPECT_EQ(readsWrong.load(), 0);
  for (int thread = 0; thread < 2; ++thread) {
    // A sample is enough here, as each category was read once when its song was made: steps of 997
    // visit numbers 0 to 4985, six for each thread.
    for (int i = 0; i < kEach; i += 997) {
      EXPECT_EQ(songs[thread][i]->GetCategory(), QStringLiteral("Chunked %1 %2").arg(thread).arg(i));
    }
  }
  // A category named again is the same kept text.
  EXPECT_EQ(&songAt(QStringLiteral("/m/x.mp3"), QStringLiteral("Chunked 1 4321"))->GetCategory(),
            &songs[1][4321]->GetCategory());
}
