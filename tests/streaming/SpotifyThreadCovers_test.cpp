// Covers of streamed songs: the cover cache is answered at once from what the
// streaming thread fetched, a miss queues one fetch, and the cache shows the
// picture once it has arrived.

#include <QBuffer>

#include "library/TCoverHandler.h"
#include "platform/log/Log.h"
#include "tests/streaming/SpotifyThreadFixture.h"

namespace {

// Asks for covers of streamed songs both directly at the streaming thread and through the cover
// cache that uses the thread as its source. A miss returns at once and queues a fetch; the picture
// arrives later, while PumpUntil runs the events, and is recorded in the targets. Holding the
// service's image loads keeps a fetch unfinished for as long as a test needs. One test uses the
// store behind this alone, to check its bounds.
QByteArray RedPng() {
  QImage image(16, 16, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

SimCatalogue CatalogueWithCover(const QByteArray& cover) {
  SimCatalogue catalogue = TestCatalogue();
  catalogue.tracks[0].cover = cover;
  return catalogue;
}

class SpotifyCovers : public SpotifyThreadTest {
 protected:
  void SetUp() override { targets.covers = &covers; }
  void TearDown() override {
    // The cache holds a plain pointer to the thread, so it lets go before the base class tears
    // down. The cache is itself a member of this class and is destroyed before the base's targets,
    // hence the reset of their pointer to it.
    covers.SetStreamingCoverSource(nullptr);
    SpotifyThreadTest::TearDown();
    targets.covers = nullptr;
  }
  void Start(const QByteArray& cover) {
    MakeThread(CatalogueWithCover(cover));
    covers.SetStreamingCoverSource(thread.get());
    ASSERT_TRUE(LogIn());
  }
  QImage Cover(const TSongPtr& song) {
    covers.Lock();
    QImage image = covers.GetCover(song, 64);
    covers.Unlock();
    return image;
  }
  // The pixel lies near the top right corner of the 64 pixel picture Cover asks for. A null image
  // counts as not red, so pixel is not called on it.
  static bool IsRed(const QImage& image) { return !image.isNull() && QColor(image.pixel(60, 4)) == QColor(Qt::red); }

  TCoverHandler covers;
};

TEST_F(SpotifyCovers, AreAnsweredAtOnceAndShownOnceFetched) {
  Start(RedPng());
  service->HoldImageLoads();
  const TSongPtr song = StreamedSong("t1");
  QImage picture;
  EXPECT_FALSE(thread->LoadCover(*song, picture));
  EXPECT_FALSE(IsRed(Cover(song)));
  // The condition is never true, so this simply runs events for 50 ms, time in which a cover that
  // was not held back could arrive.
  PumpUntil([] { return false; }, 50);
  EXPECT_FALSE(thread->LoadCover(*song, picture));
  EXPECT_TRUE(targets.arrivedCovers.empty());
  service->ReleaseImageLoads();
  ASSERT_TRUE(PumpUntil([&] { return !targets.arrivedCovers.empty(); }));
  EXPECT_TRUE(IsRed(Cover(song)));
  EXPECT_EQ(service->CallCount("imageCreate"), 1);
}

TEST_F(SpotifyCovers, ManyMissesOfOneSongMakeOneFetch) {
  Start(RedPng());
  service->HoldImageLoads();
  const TSongPtr song = StreamedSong("t1");
  QImage picture;
  for (int miss = 0; miss < 100; ++miss) {
    EXPECT_FALSE(thread->LoadCover(*song, picture));
    // Ten short sleeps spread over the hundred misses give the streaming thread time to take up
    // the fetch, so later misses meet one already under way as well as one still waiting.
    if (miss % 10 == 0) QThread::msleep(2);
  }
  service->ReleaseImageLoads();
  ASSERT_TRUE(PumpUntil([&] { return !targets.arrivedCovers.empty(); }));
  EXPECT_EQ(service->CallCount("imageCreate"), 1);
  EXPECT_TRUE(thread->LoadCover(*song, picture));
}

TEST_F(SpotifyCovers, TheWaitingSongsAreBounded) {
  SpotifyCoverStore store;
  QImage picture;
  // Each Find of an unknown song adds it to the waiting ones. Ten more than the bound push out
  // songs 0 to 9, which leaves 10 as the oldest.
  for (int song = 0; song < SpotifyCoverStore::kMaxWaiting + 10; ++song)
    store.Find(QStringLiteral("sim:track:%1").arg(song), picture);
  EXPECT_EQ(store.WaitingCount(), SpotifyCoverStore::kMaxWaiting);
  // The ones that waited longest went.
  EXPECT_EQ(store.TakeWaiting(), QStringLiteral("sim:track:10"));
  // Five pictures too many push out p0 first. The last one put is numbered kMaxPictures + 4, which
  // is p204 for a bound of 200.
  for (int song = 0; song < SpotifyCoverStore::kMaxPictures + 5; ++song)
    store.Put(QStringLiteral("p%1").arg(song), QImage(1, 1, QImage::Format_RGB32));
  EXPECT_EQ(store.PictureCount(), SpotifyCoverStore::kMaxPictures);
  EXPECT_FALSE(store.Find(QStringLiteral("p0"), picture));
  EXPECT_TRUE(store.Find(QStringLiteral("p204"), picture));
}

TEST_F(SpotifyCovers, BytesNoDecoderKnowsGiveTheWarning) {
  Start(QByteArray("BM-not-a-picture-we-take"));
  const TSongPtr song = StreamedSong("t1");
  QImage picture;
  EXPECT_FALSE(thread->LoadCover(*song, picture));
  ASSERT_TRUE(PumpUntil([&] {
    return Log::memory().toText().contains(QStringLiteral("Unable to load spotify cover art. Unknown format"));
  }));
  EXPECT_FALSE(thread->LoadCover(*song, picture));
  EXPECT_TRUE(targets.arrivedCovers.empty());
}

TEST_F(SpotifyCovers, AnUnreachableServiceLeavesTheLogo) {
  Start(RedPng());
  SimFaults faults;
  faults.unreachable = true;
  // Set only after Start, so that the login has already gone through when the service becomes
  // unreachable.
  service->SetFaults(faults);
  const TSongPtr song = StreamedSong("t1");
  // This first request is also the miss that queues the fetch. Its failure shows only in the log,
  // and the cache must go on giving the same picture.
  const QImage before = Cover(song);
  ASSERT_TRUE(PumpUntil([&] { return Log::memory().toText().contains(QStringLiteral("No cover art for <sim:track:t1>")); }));
  EXPECT_TRUE(targets.arrivedCovers.empty());
  EXPECT_EQ(Cover(song), before);
}

}  // namespace
