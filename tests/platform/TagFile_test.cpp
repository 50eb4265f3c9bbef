/*
 * Makes small audio files in a temporary folder and checks what TagFile reads from them and stores
 * in them, and which files it refuses. A TagFile holds TagLibMutex as long as it lives, so the
 * tests write and save in an inner block and open the file again only after it, which also makes
 * the second object read from disk. Further tests look at that lock from other threads, at read
 * access that must leave a file as it was, and at the cap and the stop flag that end a read.
 */
#include "platform/tags/TagFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <atomic>
#include <thread>
#include <vector>

#include "platform/tags/TagLibMutex.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/TestEnvironment.h"

namespace {

class TagFileTest : public ::testing::Test {
 protected:
  // A failure to write is reported but the path is still returned, so the test goes on and its own
  // checks on opening the file fail as well.
  QString audio(const QString& name, int seconds = 3) {
    const QString path = dir_.filePath(name);
    EXPECT_TRUE(fixtures::writeAudioFile(path, seconds)) << name.toStdString();
    return path;
  }
  QString file(const QString& name, const QByteArray& bytes) {
    const QString path = dir_.filePath(name);
    writeFileBytes(path, bytes);
    return path;
  }
  QTemporaryDir dir_;
};

TEST_F(TagFileTest, TagsRoundTripInEveryFormatWhateverTheScript) {
  struct Case {
    const char* name;
    int seconds;
  };
  // Three different lengths, so a value carried over from another format would be noticed.
  const Case cases[] = {{"song.mp3", 4}, {"song.flac", 7}, {"song.ogg", 5}};
  // Cyrillic and Japanese in one text: no single-byte encoding holds both, so the tag has to be
  // stored as Unicode.
  const QString title = QStringLiteral("Звезда 星の歌");
  const QString artist = QStringLiteral("Ōkami & Łódź");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = audio(QString::fromLatin1(c.name), c.seconds);
    {
      // Destroyed at the end of this block, which frees the lock. Were it still alive, the second
      // TagFile below would wait for it on the same thread without end.
      TagFile tags(path);
      ASSERT_TRUE(tags.isOpen()) << tags.error().toStdString();
      EXPECT_EQ(tags.lengthSeconds(), c.seconds);
      tags.setTitle(title);
      tags.setArtist(artist);
      tags.setAlbum(QStringLiteral("Album"));
      tags.setGenre(QStringLiteral("Jazz"));
      tags.setComment(QStringLiteral("note"));
      tags.setYear(1987);
      tags.setTrack(12);
      ASSERT_TRUE(tags.save());
    }
    TagFile again(path);
    ASSERT_TRUE(again.isOpen());
    EXPECT_EQ(again.title(), title);
    EXPECT_EQ(again.artist(), artist);
    EXPECT_EQ(again.album(), QStringLiteral("Album"));
    EXPECT_EQ(again.genre(), QStringLiteral("Jazz"));
    EXPECT_EQ(again.comment(), QStringLiteral("note"));
    EXPECT_EQ(again.year(), 1987u);
    EXPECT_EQ(again.track(), 12u);
    EXPECT_EQ(again.lengthSeconds(), c.seconds);
  }
}

// Reads go through their own stream; they must see exactly what TagLib's
// own file access sees, also where the pieces lie beyond the stream's windows
// (a picture larger than a window, a long file's last frame).
TEST_F(TagFileTest, ReadAccessSeesWhatWriteAccessSees) {
  struct Case {
    const char* name;
    int seconds;
    int coverBytes;
  };
  // A coverBytes of 0 means that no picture is set, as for the FLAC and Ogg files, which take
  // none.
  const Case cases[] = {{"short.mp3", 1, 0},     {"cover.mp3", 3, 150000}, {"long.mp3", 30, 20},
                        {"small.mp3", 2, 60000}, {"song.flac", 7, 0},      {"song.ogg", 5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = audio(QString::fromLatin1(c.name), c.seconds);
    {
      TagFile tags(path);
      ASSERT_TRUE(tags.isOpen()) << tags.error().toStdString();
      tags.setTitle(QStringLiteral("Title of %1").arg(QString::fromLatin1(c.name)));
      tags.setArtist(QStringLiteral("Artist"));
      tags.setYear(1999);
      tags.setTrack(4);
      if (c.coverBytes > 0) tags.setFrontCover(QByteArray(c.coverBytes, 'c'));
      // The result is not checked, because it is false for the FLAC and Ogg cases.
      tags.setRatingByte(196);
      ASSERT_TRUE(tags.save());
    }
    // One TagFile at a time: each holds TagLibMutex.
    struct Seen {
      // Copies of all values, so the TagFile they came from can be gone before the next is opened.
      // The defaulted comparison covers each field, the bytes of the picture included.
      QString title, artist;
      unsigned year = 0, track = 0;
      int seconds = 0, rating = 0;
      QByteArray cover;
      bool operator==(const Seen&) const = default;
    };
    const auto see = [&](TagFile::Access access) {
      const TagFile tags(path, access);
      // EXPECT, because ASSERT returns without a value and does not compile in a lambda that
      // returns one.
      EXPECT_TRUE(tags.isOpen()) << tags.error().toStdString();
      return Seen{tags.title(),         tags.artist(),     tags.year(),      tags.track(),
                  tags.lengthSeconds(), tags.ratingByte(), tags.frontCover()};
    };
    const Seen written = see(TagFile::Access::Write);
    const Seen read = see(TagFile::Access::Read);
    EXPECT_TRUE(read == written) << read.title.toStdString() << " " << read.seconds << " " << read.rating
                                 << " " << read.cover.size();
    // The two ways of access could agree on a wrong value, so the results are also held against
    // what was written.
    EXPECT_EQ(read.seconds, c.seconds);
    EXPECT_EQ(read.cover.size(), c.coverBytes);
    EXPECT_EQ(read.year, 1999u);
    EXPECT_EQ(read.rating, QString::fromLatin1(c.name).endsWith(".mp3") ? 196 : 0);  // ID3v2 only
  }
}

TEST_F(TagFileTest, RefusesWhatIsNoSongFileWithAReason) {
  QByteArray noise(6000, '\0');
  // The global generator is seeded anew in each run, so the refusal has to hold for changing
  // content and not for one lucky sample.
  for (char& c : noise) c = char(QRandomGenerator::global()->bounded(256));
  // Random bytes must not contain a plausible MPEG frame sync.
  for (char& c : noise) {
    // An MPEG frame starts with eleven set bits, hence with a 0xFF byte. With each of those
    // replaced, no frame can start anywhere in the noise.
    if (quint8(c) == 0xFF) c = 0x7F;
  }
  const QString fifo = dir_.filePath(QStringLiteral("pipe.mp3"));
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("folder.mp3")));
  // Besides noise there are an empty file, songs cut off near their start, an ID3 header with no
  // tag behind it, a type that is not supported, and three paths with no regular file: a pipe, a
  // folder and a missing name.
  const QString paths[] = {
      file(QStringLiteral("noise.mp3"), noise),
      file(QStringLiteral("empty.mp3"), QByteArray()),
      file(QStringLiteral("cut.mp3"), fixtures::makeMp3(2).left(200)),
      file(QStringLiteral("header-only.mp3"), QByteArray("ID3\x04\x00\x00\x00\x00\x7f\x7f", 10)),
      file(QStringLiteral("noise.flac"), noise),
      file(QStringLiteral("noise.ogg"), noise),
      file(QStringLiteral("cut.ogg"), fixtures::makeOggVorbis(2).left(40)),
      file(QStringLiteral("clip.wma"), noise),
      fifo,
      dir_.filePath(QStringLiteral("folder.mp3")),
      dir_.filePath(QStringLiteral("missing.mp3")),
  };
  for (const QString& path : paths) {
    // Both kinds of access, because reading goes through a stream of its own and has to refuse the
    // same files, again without blocking on the pipe.
    for (const TagFile::Access access : {TagFile::Access::Write, TagFile::Access::Read}) {
      SCOPED_TRACE(path.toStdString() + (access == TagFile::Access::Read ? " read" : " write"));
      TagFile tags(path, access);
      EXPECT_FALSE(tags.isOpen());
      EXPECT_FALSE(tags.error().isEmpty());
      // A refused object can still be called: the getters give empty or 0, and the rating setter
      // and save() return false.
      EXPECT_EQ(tags.title(), QString());
      EXPECT_EQ(tags.lengthSeconds(), 0);
      EXPECT_EQ(tags.frontCoverSize(), 0u);
      EXPECT_FALSE(tags.setRatingByte(128));
      EXPECT_FALSE(tags.save());
    }
  }
  // Nothing was written into the refused files.
  EXPECT_EQ(readFileBytes(dir_.filePath(QStringLiteral("noise.mp3"))), noise);
  EXPECT_TRUE(readFileBytes(dir_.filePath(QStringLiteral("empty.mp3"))).isEmpty());
}

TEST_F(TagFileTest, FrontCoverIsSetReplacedAndRemovedInMp3Only) {
  const QString mp3 = audio(QStringLiteral("a.mp3"));
  // The length of 19 takes in the literal's closing zero byte (4 + 14 + 1), so the picture has to
  // come back with a zero byte at its end.
  const QByteArray first("\xFF\xD8\xFF\xE0 first picture", 19);
  const QByteArray second(70000, 'x');
  {
    TagFile tags(mp3);
    EXPECT_EQ(tags.frontCoverSize(), 0u);
    ASSERT_TRUE(tags.setFrontCover(first));
    ASSERT_TRUE(tags.save());
  }
  {
    TagFile tags(mp3);
    EXPECT_EQ(tags.frontCoverSize(), unsigned(first.size()));
    EXPECT_EQ(tags.frontCover(), first);
    ASSERT_TRUE(tags.setFrontCover(second));
    ASSERT_TRUE(tags.save());
  }
  {
    TagFile tags(mp3);
    EXPECT_EQ(tags.frontCover(), second);  // replaced, not added beside the first
    // The tag has grown by about 70000 bytes since the file was made; the same length shows that
    // the audio is still found behind it.
    EXPECT_EQ(tags.lengthSeconds(), 3);
    // An empty array removes the picture. The result tells whether there was one: true here, false
    // in the next block.
    ASSERT_TRUE(tags.setFrontCover(QByteArray()));
    ASSERT_TRUE(tags.save());
  }
  {
    TagFile tags(mp3);
    EXPECT_EQ(tags.frontCoverSize(), 0u);
    EXPECT_FALSE(tags.setFrontCover(QByteArray()));  // nothing left to remove
  }
  for (const char* name : {"b.flac", "c.ogg"}) {
    TagFile tags(audio(QString::fromLatin1(name)));
    ASSERT_TRUE(tags.isOpen());
    EXPECT_FALSE(tags.setFrontCover(first));
    EXPECT_EQ(tags.frontCoverSize(), 0u);
  }
}

TEST_F(TagFileTest, RatingByteRoundTripsAndReportsWhetherTheTagChanged) {
  const QString mp3 = audio(QStringLiteral("a.mp3"));
  {
    TagFile tags(mp3);
    EXPECT_EQ(tags.ratingByte(), 0);
    // The result says whether the tag changed and so needs a save: 0 where there is no rating and
    // 50 over 50 change nothing, while 50 over none and 255 over 50 do.
    EXPECT_FALSE(tags.setRatingByte(0));  // no frame and nothing to store
    EXPECT_TRUE(tags.setRatingByte(50));
    ASSERT_TRUE(tags.save());
  }
  {
    TagFile tags(mp3);
    EXPECT_EQ(tags.ratingByte(), 50);
    EXPECT_FALSE(tags.setRatingByte(50));
    EXPECT_TRUE(tags.setRatingByte(255));
    ASSERT_TRUE(tags.save());
  }
  // The temporary object is gone at the end of this statement, so the lock is free for the TagFile
  // opened next.
  EXPECT_EQ(TagFile(mp3).ratingByte(), 255);
  TagFile flac(audio(QStringLiteral("b.flac")));
  EXPECT_FALSE(flac.setRatingByte(196));
  EXPECT_EQ(flac.ratingByte(), 0);
}

TEST_F(TagFileTest, HoldsTagLibMutexForItsWholeLife) {
  const QString mp3 = audio(QStringLiteral("a.mp3"));
  // Asks from another thread, because the standard mutexes leave it undefined what try_lock does
  // on a thread that already owns them. A lock obtained this way is given back at once.
  auto lockedElsewhere = [] {
    bool locked = false;
    std::thread other([&] {
      locked = TagLibMutex.try_lock();
      if (locked) TagLibMutex.unlock();
    });
    // Joined before locked is read, so a plain bool is enough.
    other.join();
    return locked;
  };
  {
    TagFile tags(mp3);
    EXPECT_FALSE(lockedElsewhere());
  }
  {
    // A file that could not be opened holds the lock just the same, until the object is destroyed.
    // A caller that keeps a refused TagFile around keeps others waiting.
    TagFile refused(dir_.filePath(QStringLiteral("missing.mp3")));
    EXPECT_FALSE(lockedElsewhere());
  }
  // Also shows that the helper can succeed, without which the two checks above would prove little.
  EXPECT_TRUE(lockedElsewhere());
}

// Readers share TagLibMutex, so other reads go on beside them while writes
// wait; a writer holds it alone. A file opened to read changes nothing.
TEST_F(TagFileTest, ReadersShareTheLockAndChangeNothingWritersHoldItAlone) {
  const QString mp3 = audio(QStringLiteral("shared.mp3"));
  {
    TagFile tags(mp3);
    tags.setTitle(QStringLiteral("Before"));
    ASSERT_TRUE(tags.save());
  }
  struct Case {
    TagFile::Access access;
    bool readElsewhere;
  };
  for (const Case& c : {Case{TagFile::Access::Read, true}, Case{TagFile::Access::Write, false}}) {
    SCOPED_TRACE(int(c.access));
    TagFile tags(mp3, c.access);
    ASSERT_TRUE(tags.isOpen());
    bool read = false;
    // Starts as true, so the check for false fails if the other thread never sets it.
    bool written = true;
    std::thread other([&] {
      read = TagLibMutex.try_lock_shared();
      // The shared lock must be given back before the exclusive one is tried; otherwise this
      // thread's own hold would be the reason for the refusal.
      if (read) TagLibMutex.unlock_shared();
      written = TagLibMutex.try_lock();
      if (written) TagLibMutex.unlock();
    });
    other.join();
    EXPECT_EQ(read, c.readElsewhere);
    EXPECT_FALSE(written);
    if (c.access == TagFile::Access::Read) {
      // setTitle gives no result, so only the reread after the loop can show that the new title
      // went nowhere.
      tags.setTitle(QStringLiteral("After"));
      EXPECT_FALSE(tags.setRatingByte(200));
      EXPECT_FALSE(tags.setFrontCover(QByteArray("\xFF\xD8\xFF", 3)));
      EXPECT_FALSE(tags.save());
    }
  }
  // Opened once both passes are over. The write pass sets nothing, so the title from the start
  // must still be there.
  const TagFile reread(mp3, TagFile::Access::Read);
  EXPECT_EQ(reread.title(), QStringLiteral("Before"));
  EXPECT_EQ(reread.ratingByte(), 0);
  EXPECT_EQ(reread.frontCoverSize(), 0u);
}

TEST_F(TagFileTest, ThreadsReadingAtOnceEachGetTheirOwnTexts) {
  constexpr int kThreads = 4;
  QStringList paths;
  for (int t = 0; t < kThreads; ++t) {
    const QString path = audio(QStringLiteral("t%1.mp3").arg(t), 1);
    // The files are prepared one after another on this thread; each writer is destroyed at the end
    // of its pass, before the next one needs the lock.
    TagFile tags(path);
    tags.setTitle(QStringLiteral("title of thread %1").arg(t));
    ASSERT_TRUE(tags.save());
    paths << path;
  }
  // The threads only count mismatches over their 4 * 40 reads, and the one check follows after the
  // joins. Several threads may add at once, hence the atomic.
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value, since the loop changes it while the thread runs. The rest is
    // captured by reference and has to outlive the threads, which the joins below ensure.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 40; ++i) {
        if (TagFile(paths[t]).title() != QStringLiteral("title of thread %1").arg(t)) ++wrong;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

// A read has bounds of its own: a file whose tags are not within the stream's
// cap (2 GB of zeros named .mp3, which TagLib would search end to end for an
// audio frame) is passed over, and a read whose stop flag is set ends. A song
// within them reads as ever.
TEST_F(TagFileTest, AReadEndsAtTheCapOrOnceStopped) {
  const QString song = audio(QStringLiteral("song.mp3"));
  {
    TagFile tags(song);
    tags.setTitle(QStringLiteral("Harbour"));
    ASSERT_TRUE(tags.save());
  }
  const QString zeros = dir_.filePath(QStringLiteral("zeros.mp3"));
  QFile zeroFile(zeros);
  ASSERT_TRUE(zeroFile.open(QIODevice::WriteOnly));
  // The LL makes the product 64 bits wide: 2147483648 is one more than a 32-bit int can hold.
  ASSERT_TRUE(zeroFile.resize(2LL * 1024 * 1024 * 1024));  // sparse: no disk taken
  zeroFile.close();
  struct Case {
    const char* name;
    QString path;
    bool stopped;
    QString error;  // empty: opens
  };
  const Case cases[] = {
      {"a song", song, false, {}},
      {"a song, stopped", song, true, QStringLiteral("tag read stopped")},
      {"2 GB of zeros", zeros, false, QStringLiteral("passed over")},
      {"2 GB of zeros, stopped", zeros, true, QStringLiteral("tag read stopped")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the read begins, so the result does not depend on timing. Declared ahead of the
    // TagFile that gets its address, so it is destroyed after it.
    const std::atomic<bool> stop{c.stopped};
    TagFile tags(c.path, TagFile::Access::Read, &stop);
    EXPECT_EQ(tags.isOpen(), c.error.isEmpty());
    EXPECT_TRUE(tags.error().contains(c.error)) << tags.error().toStdString();
    // The same song gives its title in one case and nothing once stopped, so a stopped read hands
    // out no tags even from a good file.
    EXPECT_EQ(tags.title(), c.error.isEmpty() ? QStringLiteral("Harbour") : QString());
  }
}

}  // namespace
