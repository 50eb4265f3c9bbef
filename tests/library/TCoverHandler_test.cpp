/*
 * Checks how the cover handler picks a song's picture, renders it at a requested size and keeps it
 * in per-size caches. A fixture writes fallback pictures and song files into temporary folders,
 * and a streaming double stands in for the online source. Most tests place a picture, ask for a
 * cover under the handler's lock, then change something and ask again. Comparing
 * QImage::cacheKey() tells whether the second answer came from the cache, while plain colours tell
 * which source was used. APPDIR and the in-memory log are shared by the process, so the fixture
 * sets them up before a test and puts APPDIR back afterwards.
 */
#include "library/TCoverHandler.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>

#include "core/ProcessValues.h"
#include "library/StreamingCoverSource.h"
#include "platform/log/LogWatches.h"
#include "platform/tags/TagFile.h"
#include "tests/library/TagTestFiles.h"

namespace {

constexpr QRgb kNoCoverColour = qRgb(0, 0, 255);
constexpr QRgb kLogoColour = qRgb(0, 255, 0);

// The buffer writes straight into the local array, so the bytes can be returned without a file.
// They serve both as picture files and as tag pictures.
QByteArray encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

QImage solid(QRgb colour, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// JPEG is lossy: a colour counts when each channel is near.
bool near(QRgb actual, QRgb expected) {
  // The limit is exclusive: against 200 a channel of 223 counts as near and 224 does not. Alpha
  // has no tolerance, so a transparent pixel fails even when its colour fits.
  return qAbs(qRed(actual) - qRed(expected)) < 24 && qAbs(qGreen(actual) - qGreen(expected)) < 24 &&
         qAbs(qBlue(actual) - qBlue(expected)) < 24 && qAlpha(actual) == 255;
}

// Plays the streaming service: a null cover means it has none, in which case the caller's picture
// is left untouched and the answer is false.
class StreamingDouble : public StreamingCoverSource {
 public:
  bool LoadCover(const TSong&, QImage& picture) override {
    // Counted before the null check, so refused requests show up in the total as well.
    ++calls;
    if (cover.isNull()) return false;
    picture = cover;
    return true;
  }
  QImage cover;
  int calls = 0;
};

// A program folder with plain-coloured fallback pictures, a music folder and
// a handler whose embedded-cover option the test sets.
class CoverHandlerTest : public ::testing::Test {
 protected:
  // The old APPDIR is saved first, then replaced before the fallback paths are asked for and
  // written to. Both fallbacks are PNG, which is lossless, so the logo's colour can be compared
  // exactly.
  void SetUp() override {
    previousAppDir_ = APPDIR;
    APPDIR = appDir_.path();
    solid(kNoCoverColour, 300, 300).save(TCoverHandler::NoCoverPath(), "PNG");
    solid(kLogoColour, 64, 64).save(TCoverHandler::StreamingLogoPath(), "PNG");
    covers.SetEmbeddedCoversShown(false);
    covers.SetStreamingCoverSource(&streaming);
    Log::memory().clear();
  }
  // APPDIR outlives the fixture, and the temporary folder is deleted with it, so the old value has
  // to come back here.
  void TearDown() override { APPDIR = previousAppDir_; }

  // The category matters as well as the path: streamed songs are made with "Spotify" here, and the
  // default stands for an ordinary file.
  TSongPtr song(const QString& path, const QString& category = QStringLiteral("Rock")) {
    return std::make_shared<TSong>(QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("B"), path,
                                   QString(), QString(), QString(), category, 0, 0);
  }
  // A song file (no audio needed for covers) with, optionally, pictures beside it.
  QString songFile(const QString& relative) { return music.bytes(relative, QByteArrayLiteral("x")); }
  void picture(const QString& relative, QRgb colour, int width = 32, int height = 32) {
    music.bytes(relative, encoded(solid(colour, width, height), "JPG"));
  }
  // The returned image is copied before the guard's destructor runs, so the copy is made under the
  // lock and can be used after it. Tests that hold a guard of their own call the handler directly
  // instead.
  QImage cover(const TSongPtr& s, int size) {
    CoverLockGuard guard(covers);
    return covers.GetCover(s, size);
  }

  // Ties Lock() and Unlock() to a scope, so a failed ASSERT, which returns from the test early,
  // still unlocks. The handler must outlive the guard, which keeps a reference.
  struct CoverLockGuard {
    explicit CoverLockGuard(TCoverHandler& c) : c_(c) { c_.Lock(); }
    ~CoverLockGuard() { c_.Unlock(); }
    TCoverHandler& c_;
  };

  ScopedDataDir data;
  MusicFolder music;
  QTemporaryDir appDir_;
  QString previousAppDir_;
  // Declared before covers and therefore destroyed after it, because covers is given a pointer to
  // this object in SetUp.
  StreamingDouble streaming;
  TCoverHandler covers;
};

TEST_F(CoverHandlerTest, ACoverIsRenderedOncePerSizeAndFillsTheSquare) {
  // A wide thumbnail: drawn into the whole square, its aspect ignored.
  const TSongPtr s = song(songFile(QStringLiteral("A/B/x.mp3")));
  // With its aspect kept, 64 x 16 would become 96 x 24 and leave part of the square bare. The four
  // points checked below lie just inside the corners, where that would show.
  picture(QStringLiteral("A/B/x_thumb.jpg"), qRgb(255, 0, 0), 64, 16);

  const QImage first = cover(s, 96);
  ASSERT_EQ(first.size(), QSize(96, 96));
  for (const QPoint p : {QPoint(1, 1), QPoint(94, 94), QPoint(94, 1), QPoint(1, 94)}) {
    EXPECT_TRUE(near(first.pixel(p), qRgb(255, 0, 0))) << p.x() << "," << p.y();
  }
  EXPECT_TRUE(s->CoverCached);
  // Copies of a QImage share one cacheKey until one is modified, and a newly rendered image gets
  // another. Equal keys therefore prove a cache hit, not merely equal pixels.
  EXPECT_EQ(cover(s, 96).cacheKey(), first.cacheKey());

  const QImage other = cover(s, 64);
  EXPECT_EQ(other.size(), QSize(64, 64));
  EXPECT_NE(other.cacheKey(), first.cacheKey());
  // Two sizes were asked for, 96 and 64, so there are two size caches. The one for 96 holds a
  // single cover although it was asked for twice.
  EXPECT_EQ(Log::watchValue(QStringLiteral("CoverCacheSizes")), QStringLiteral("2"));
  EXPECT_EQ(Log::watchValue(QStringLiteral("Cached covers(96)")), QStringLiteral("1"));
  EXPECT_TRUE(LogContains(QStringLiteral("CoverHandler: Adding cache for size=<64>")));
}

TEST_F(CoverHandlerTest, ASongWithoutCoverSharesTheNoCoverPictureAndIsNotSearchedAgain) {
  const TSongPtr lonely = song(songFile(QStringLiteral("C/D/y.mp3")));
  const TSongPtr another = song(songFile(QStringLiteral("E/F/z.mp3")));
  const QImage first = cover(lonely, 96);
  EXPECT_TRUE(near(first.pixel(48, 48), kNoCoverColour));
  // The flag tells whether the song has a cover of its own, so it stays false even though a
  // picture was handed out.
  EXPECT_FALSE(lonely->CoverCached);
  // The songs lie in different folders, so an equal key means one shared entry rather than one for
  // each coverless song. The count of 1 at the end confirms it.
  EXPECT_EQ(cover(another, 96).cacheKey(), first.cacheKey());

  // Remembered as coverless: a picture appearing later is not looked for.
  picture(QStringLiteral("C/D/y.jpg"), qRgb(255, 0, 0));
  EXPECT_EQ(cover(lonely, 96).cacheKey(), first.cacheKey());
  EXPECT_EQ(Log::watchValue(QStringLiteral("Cached covers(96)")), QStringLiteral("1"));
}

// The answer "no cover" lasts until the covers change: a cleared cache or
// the song's own covers deleted look for its picture again.
TEST_F(CoverHandlerTest, ACoverlessAnswerIsForgottenWhenTheCoversChange) {
  // Each case pairs a label with a way to make the handler forget. The lambdas capture nothing,
  // which lets them convert to plain function pointers.
  const struct {
    const char* name;
    void (*forget)(TCoverHandler&, const TSongPtr&);
  } cases[] = {
      {"cache cleared", [](TCoverHandler& handler, const TSongPtr&) { handler.ClearCoverCache(); }},
      {"song's covers deleted",
       [](TCoverHandler& handler, const TSongPtr& s) { handler.DeleteSongCovers(s); }},
  };
  int folder = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new album folder for each case keeps the folder.jpg written in the first from giving the
    // second case a cover before it starts.
    const QString album = QStringLiteral("G/%1/").arg(++folder);
    const TSongPtr lonely = song(songFile(album + QStringLiteral("y.mp3")));
    // Another object of the same file shares the answer; a file beside it does not.
    const TSongPtr twin = song(lonely->GetFileName());
    const TSongPtr neighbour = song(songFile(album + QStringLiteral("n.mp3")));
    ASSERT_TRUE(near(cover(lonely, 96).pixel(48, 48), kNoCoverColour));
    picture(album + QStringLiteral("folder.jpg"), qRgb(255, 0, 0));
    EXPECT_TRUE(near(cover(twin, 96).pixel(48, 48), kNoCoverColour));
    // The neighbour has not been asked for before, so its search takes place now and finds the new
    // folder picture, while the twin still gets the remembered answer.
    EXPECT_TRUE(near(cover(neighbour, 96).pixel(48, 48), qRgb(255, 0, 0)));

    // Forgetting is asked through one object and checked through the other, which shows that the
    // answer belongs to the file path and not to the TSong object.
    c.forget(covers, lonely);
    EXPECT_TRUE(near(cover(twin, 96).pixel(48, 48), qRgb(255, 0, 0)));
    EXPECT_TRUE(twin->CoverCached);
  }
}

// A refiled library or a playlist holds its own object of a file whose cover
// another object rendered first: it is marked as having a cover all the same.
TEST_F(CoverHandlerTest, AnotherSongObjectOfARenderedFileIsMarkedByWhatTheCacheHolds) {
  const struct {
    const char* name;
    const char* file;
    bool thumbnail;
    bool embedded;
  } cases[] = {
      {"thumbnail", "G/H/t.mp3", true, false},
      {"embedded", "G/I/e.mp3", false, true},
      {"none", "G/J/n.mp3", false, false},
  };
  covers.SetEmbeddedCoversShown(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = QString::fromLatin1(c.file);
    const QString path = c.embedded ? music.song(file, 1) : songFile(file);
    // Dropping the four characters of ".mp3" turns "G/H/t.mp3" into "G/H/t_thumb.jpg", the
    // thumbnail beside the song.
    if (c.thumbnail) picture(file.chopped(4) + QStringLiteral("_thumb.jpg"), qRgb(255, 0, 0));
    if (c.embedded) {
      TagFile tags(path);
      ASSERT_TRUE(tags.setFrontCover(encoded(solid(qRgb(255, 255, 0), 50, 50), "JPG")));
      ASSERT_TRUE(tags.save());
    }
    const TSongPtr first = song(path);
    const QImage rendered = cover(first, 96);
    // Made only after the first object's cover was rendered, so its flag has to be set on a cache
    // hit. In the "none" case the shared key is that of the no-cover picture, and both flags stay
    // false.
    const TSongPtr second = song(path);
    EXPECT_EQ(cover(second, 96).cacheKey(), rendered.cacheKey()) << "from the cache";
    EXPECT_EQ(first->CoverCached, c.thumbnail || c.embedded);
    EXPECT_EQ(second->CoverCached, c.thumbnail || c.embedded);
  }
}

TEST_F(CoverHandlerTest, StreamedSongsShowTheLogoOrTheirCoverStampedWithIt) {
  struct Case {
    const char* name;
    QImage delivered;
    QRgb centre;
  } cases[] = {
      {"without a cover", QImage(), kLogoColour},
      {"with a cover", solid(qRgb(255, 0, 255), 300, 300), qRgb(255, 0, 255)},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    streaming.cover = c.delivered;
    // The running number gives each case its own path, so the second song is not answered with
    // what was found for the first.
    const TSongPtr s = song(QStringLiteral("spotify:track:%1").arg(++n), QStringLiteral("Spotify"));
    const QImage image = cover(s, 120);
    ASSERT_EQ(image.size(), QSize(120, 120));
    // No JPEG is involved, so exact colours can be expected. In a 120 x 120 cover the stamp covers
    // x 0 to 39 and y 80 to 119: (60, 60) lies outside it, (20, 100) in its middle and (2, 82)
    // near its top-left corner.
    EXPECT_EQ(image.pixel(60, 60), c.centre);
    // The bottom-left 40 x 40 always shows the logo.
    EXPECT_EQ(image.pixel(20, 100), kLogoColour);
    EXPECT_EQ(image.pixel(2, 82), kLogoColour);
    EXPECT_EQ(s->CoverCached, !c.delivered.isNull());
  }
  // Two streamed songs were drawn, yet the logo is held once at its own size.
  EXPECT_EQ(covers.CachedCount(TCoverHandler::kStreamingLogoSize), 1);
}

TEST_F(CoverHandlerTest, EmbeddedPicturesAreShownOnlyWithTheOptionAndWithinTheirLimit) {
  const QByteArray small = encoded(solid(qRgb(255, 255, 0), 50, 50), "JPG");
  QByteArray large = small;
  // The padding brings the total to exactly 250,000 bytes. The picture at the front is the same as
  // in the small case, so the difference lies in the byte count.
  large.append(QByteArray(250000 - small.size(), '\0'));  // trailing bytes after the picture
  struct Case {
    const char* name;
    bool option;
    QByteArray embedded;
    bool thumbnail;
    QRgb expected;
  } cases[] = {
      {"option off", false, small, false, kNoCoverColour},
      {"option on", true, small, false, qRgb(255, 255, 0)},
      {"option on, 250,000 bytes", true, large, true, qRgb(255, 0, 0)},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString folder = QStringLiteral("E%1/Album").arg(++n);
    const QString path = music.song(folder + QStringLiteral("/s.mp3"), 1);
    {
      TagFile tags(path);
      ASSERT_TRUE(tags.setFrontCover(c.embedded));
      ASSERT_TRUE(tags.save());
    }
    if (c.thumbnail) picture(folder + QStringLiteral("/s_thumb.jpg"), qRgb(255, 0, 0));
    covers.SetEmbeddedCoversShown(c.option);
    EXPECT_TRUE(near(cover(song(path), 64).pixel(32, 32), c.expected));
  }
}

TEST_F(CoverHandlerTest, RemoveCoverForgetsOnlyACachedSongsOwnEntry) {
  const TSongPtr cached = song(songFile(QStringLiteral("A/B/x.mp3")));
  const TSongPtr mate = song(songFile(QStringLiteral("A/B/w.mp3")));
  picture(QStringLiteral("A/B/x_thumb.jpg"), qRgb(255, 0, 0));
  const QImage before = cover(cached, 96);
  Log::memory().clear();

  // Three requests that must change nothing: a song in the same folder that has no entry, a size
  // the cached song was not rendered at, and a null song. The log was cleared just before, so a
  // count of 0 means they were silent too.
  covers.RemoveCover(mate, 96);  // never asked for
  covers.RemoveCover(cached, 50);
  covers.RemoveCover(nullptr, 96);
  EXPECT_EQ(covers.CachedCount(96), 1);
  EXPECT_EQ(Log::memory().count(), 0);
  EXPECT_EQ(cover(cached, 96).cacheKey(), before.cacheKey());

  covers.RemoveCover(cached, 96);
  EXPECT_EQ(covers.CachedCount(96), 0);
  EXPECT_TRUE(LogContains(
      QStringLiteral("CoverHandler: Removed cover of size=<96> from cache. Remaining in cache <0>")));
  // A new key shows that the cover was rendered again after its entry was removed.
  EXPECT_NE(cover(cached, 96).cacheKey(), before.cacheKey());
}

TEST_F(CoverHandlerTest, DeleteSongCoversDropsTheSongsOwnPicturesOnly) {
  const TSongPtr own = song(songFile(QStringLiteral("A/Album/x.mp3")));
  const TSongPtr mate = song(songFile(QStringLiteral("A/Album/w.mp3")));
  const TSongPtr lonely = song(songFile(QStringLiteral("C/D/y.mp3")));
  picture(QStringLiteral("A/Album/x.jpg"), qRgb(255, 0, 0));  // the song's cover
  picture(QStringLiteral("A/Album/Album.jpg"), qRgb(0, 255, 255));
  picture(QStringLiteral("A/Album/folder.jpg"), qRgb(0, 255, 255));
  for (int size : {96, 64}) ASSERT_TRUE(near(cover(own, size).pixel(10, 10), qRgb(255, 0, 0)));
  // The test wrote x.jpg but no thumbnail for this song, so the thumbnail file found here comes
  // from the cover requests above. Deleting has to remove both files.
  ASSERT_TRUE(QFileInfo::exists(own->GetSongThumb()));
  const QImage mateCover = cover(mate, 96);
  const QImage noCover = cover(lonely, 96);
  const int sizes = covers.SizeCacheCount();

  covers.DeleteSongCovers(own);

  EXPECT_FALSE(QFileInfo::exists(own->GetSongCover()));
  EXPECT_FALSE(QFileInfo::exists(own->GetSongThumb()));
  EXPECT_TRUE(QFileInfo::exists(music.path(QStringLiteral("A/Album/Album.jpg"))));
  EXPECT_TRUE(QFileInfo::exists(music.path(QStringLiteral("A/Album/folder.jpg"))));
  EXPECT_EQ(covers.CachedCount(64), 0);
  // Size 96 held three entries: the song's own, the album's and the no-cover picture. One goes,
  // while size 64 held just the song's own and drops to 0.
  EXPECT_EQ(covers.CachedCount(96), 2);  // the album's and the no-cover picture
  EXPECT_EQ(cover(mate, 96).cacheKey(), mateCover.cacheKey());
  EXPECT_EQ(cover(lonely, 96).cacheKey(), noCover.cacheKey());
  // The song shows its album's picture now.
  EXPECT_EQ(cover(own, 96).cacheKey(), mateCover.cacheKey());
  // The cache for 64 is empty by now but still counted: deleting covers empties size caches
  // without removing them.
  EXPECT_EQ(covers.SizeCacheCount(), sizes);
}

TEST_F(CoverHandlerTest, ClearCoverCacheRendersAgainAndKeepsTheSizeCaches) {
  const TSongPtr s = song(songFile(QStringLiteral("A/B/x.mp3")));
  picture(QStringLiteral("A/B/x_thumb.jpg"), qRgb(255, 0, 0));
  const QImage before = cover(s, 96);
  cover(s, 64);
  covers.ClearCoverCache();
  EXPECT_EQ(covers.SizeCacheCount(), 2);
  EXPECT_EQ(covers.CachedBytes(), 0);
  EXPECT_EQ(Log::watchValue(QStringLiteral("Cached covers(96)")), QStringLiteral("0"));
  const QImage after = cover(s, 96);
  EXPECT_NE(after.cacheKey(), before.cacheKey());
  // The picture handed out before the clear is still whole.
  EXPECT_TRUE(near(before.pixel(48, 48), qRgb(255, 0, 0)));
}

TEST_F(CoverHandlerTest, TheSongsOfAnAlbumShareOneImageAndKeysKeepTheirCase) {
  for (const char* album : {"Artist/One", "Artist/Two"}) {
    picture(QString::fromLatin1(album) + QStringLiteral("/folder.jpg"), qRgb(200, 100, 0));
    for (int track = 0; track < 10; ++track) {
      cover(song(songFile(QStringLiteral("%1/%2.mp3").arg(QLatin1String(album)).arg(track))), 96);
    }
  }
  // Twenty songs in two albums leave two entries, because songs without a picture of their own
  // share their folder's.
  EXPECT_EQ(covers.CachedCount(96), 2);
  EXPECT_EQ(Log::watchValue(QStringLiteral("Cached covers(96)")), QStringLiteral("2"));

  // Two folders whose names differ only in case are two albums.
  picture(QStringLiteral("Case/Album/folder.jpg"), qRgb(255, 0, 0));
  // Needs a file system that tells names apart by case. On one that does not, this picture would
  // overwrite the red one.
  picture(QStringLiteral("Case/ALBUM/folder.jpg"), qRgb(0, 0, 0));
  EXPECT_TRUE(
      near(cover(song(songFile(QStringLiteral("Case/Album/1.mp3"))), 96).pixel(5, 5), qRgb(255, 0, 0)));
  EXPECT_TRUE(near(cover(song(songFile(QStringLiteral("Case/ALBUM/1.mp3"))), 96).pixel(5, 5), qRgb(0, 0, 0)));
}

TEST_F(CoverHandlerTest, TheCacheKeepsToItsBudgetAndKeepsTheLatestCovers) {
  // A 96 x 96 cover takes 96 * 96 * 4 = 36,864 bytes, so 1,048,576 bytes hold 28 of them. The 200
  // songs would need about 7 MB, which forces covers out long before the loop ends.
  constexpr qint64 kBudget = 1024 * 1024;
  TCoverHandler bounded(kBudget);
  bounded.SetEmbeddedCoversShown(false);
  std::vector<TSongPtr> songs;
  std::vector<qint64> keys;
  for (int i = 0; i < 200; ++i) {
    songs.push_back(song(songFile(QStringLiteral("Many/%1.mp3").arg(i))));
    picture(QStringLiteral("Many/%1_thumb.jpg").arg(i), qRgb(i, 255 - i, 0), 8, 8);
    CoverLockGuard guard(bounded);
    keys.push_back(bounded.GetCover(songs.back(), 96).cacheKey());
    ASSERT_LE(bounded.CachedBytes(), kBudget) << i;
  }
  // The check in the loop sees the size after each request; the peak also covers moments within a
  // request, such as adding a cover before an old one is dropped.
  EXPECT_LE(bounded.PeakCachedBytes(), kBudget);
  CoverLockGuard guard(bounded);
  const int kept = static_cast<int>(kBudget / (96 * 96 * 4));
  // With 28 kept, these are songs 172 to 199. They are checked before song 0, since rendering that
  // one again adds an entry and could push one of them out.
  for (int i = 200 - kept; i < 200; ++i) EXPECT_EQ(bounded.GetCover(songs[i], 96).cacheKey(), keys[i]) << i;
  EXPECT_NE(bounded.GetCover(songs[0], 96).cacheKey(), keys[0]);
}

TEST_F(CoverHandlerTest, GetCoverAsBitmapGivesThePictureAtItsOwnSizeAndLeavesTheCacheAlone) {
  const TSongPtr withThumb = song(songFile(QStringLiteral("A/B/x.mp3")));
  picture(QStringLiteral("A/B/x_thumb.jpg"), qRgb(255, 0, 0), 120, 90);
  const TSongPtr lonely = song(songFile(QStringLiteral("C/D/y.mp3")));
  const TSongPtr embedded = song(music.song(QStringLiteral("E/F/z.mp3"), 1));
  {
    TagFile tags(embedded->GetFileName());
    ASSERT_TRUE(tags.setFrontCover(encoded(solid(qRgb(255, 255, 0), 70, 50), "JPG")));
    ASSERT_TRUE(tags.save());
  }
  covers.SetEmbeddedCoversShown(true);
  CoverLockGuard guard(covers);
  EXPECT_EQ(covers.GetCoverAsBitmap(withThumb).size(), QSize(120, 90));
  EXPECT_EQ(covers.GetCoverAsBitmap(embedded).size(), QSize(70, 50));
  EXPECT_TRUE(covers.GetCoverAsBitmap(lonely).isNull());
  // Three pictures were requested and not even an empty size cache came into being.
  EXPECT_EQ(covers.SizeCacheCount(), 0);

  // A streamed song's picture is the streaming source's, whatever the embedded-cover option.
  covers.SetEmbeddedCoversShown(false);
  const TSongPtr streamedSong = song(QStringLiteral("sim:track:3"), QStringLiteral("Spotify"));
  EXPECT_TRUE(covers.GetCoverAsBitmap(streamedSong).isNull());
  streaming.cover = solid(qRgb(0, 0, 255), 64, 48);
  EXPECT_EQ(covers.GetCoverAsBitmap(streamedSong).size(), QSize(64, 48));
  // One call was refused and one delivered. The second request reached the source again, so the
  // refusal was not remembered on this path.
  EXPECT_EQ(streaming.calls, 2);
}

}  // namespace
