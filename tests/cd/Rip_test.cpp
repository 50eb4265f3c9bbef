// Ripping generated tone discs with the real lame: the ticked tracks in order, their files,
// sound, tags and songs, the library file, the cover, an abort, a second rip of the same
// tracks beside the first, and files that ffprobe reads without a warning.

#include <QProcess>
#include <QStandardPaths>

#include "library/EmbeddedCover.h"
#include "library/TagAccess.h"
#include "platform/tags/TagFile.h"
#include "tests/cd/RipFixture.h"

// Rips generated discs through the window's own handlers, then checks what is left on disk, in the
// partner's library and in the window. A test shows a disc, ticks rows, starts the rip and either
// runs it to the end or stops at a state in between. The results are read back by other means than
// the ripper: decoded sound, TagFile, the bytes of the library file and, in the parameterised
// suite, ffprobe. Ticks, file names and tones count tracks from 1, while CurrentTrack and the log
// count from 0, so track 4 is 3 there.
class RipTest : public RipFixture {
 protected:
  // One flat colour is enough, as only the cover's presence and the thumb's size are checked. At
  // 640 by 480 it cannot pass for the 400 by 400 thumb without being scaled.
  QImage redCover() const {
    QImage cover(640, 480, QImage::Format_RGB32);
    cover.fill(Qt::red);
    return cover;
  }
};

TEST_F(RipTest, TickedTracksAreRippedInOrderIntoTheAlbumFolderAndFiled) {
  TRipperForm& form = showDisc(5);
  tickOnly({1, 4, 5});
  field<TImagePanel>("coverImagePanel")->SetPicture(redCover());
  // Drops what showing the disc logged, so the positions searched for below belong to this rip.
  Log::memory().clear();
  form.RipButtonClick();
  ASSERT_TRUE(ripToTheEnd());

  const QString logText = log();
  const qsizetype first = logText.indexOf(QStringLiteral("Ripping track <0>"));
  const qsizetype fourth = logText.indexOf(QStringLiteral("Ripping track <3>"));
  const qsizetype fifth = logText.indexOf(QStringLiteral("Ripping track <4>"));
  // indexOf gives -1 for a missing text, so the first position being at least 0 and the others
  // strictly rising proves that all three lines are there.
  EXPECT_TRUE(first >= 0 && first < fourth && fourth < fifth) << qPrintable(logText);
  EXPECT_TRUE(logText.contains(QStringLiteral("Ripper: Done ripping all")));
  // The whole list is compared, so a file for the unticked tracks 2 or 3 would fail too.
  EXPECT_EQ(albumFiles(), (QStringList{QStringLiteral("01. Intro.mp3"), QStringLiteral("04. Track 4.mp3"),
                                       QStringLiteral("05. Track 5.mp3")}));

  // The title is the row's whole text, number included; the track number is also checked as a tag
  // of its own.
  const struct {
    int track;
    const char* file;
    const char* title;
  } expected[] = {{1, "01. Intro.mp3", "01. Intro"}, {4, "04. Track 4.mp3", "04. Track 4"},
                  {5, "05. Track 5.mp3", "05. Track 5"}};
  for (const auto& track : expected) {
    const QString path = albumFile(QString::fromLatin1(track.file));
    const DecodedSound sound = decodeSound(path);
    // An MP3 is made of whole frames and carries encoder padding, so its length is only close to
    // the track's.
    EXPECT_NEAR(sound.seconds, kTrackSeconds, 0.1) << track.file;
    // The expected tone is looked up by track number, which ties the sound to its file name. The
    // tolerance is 2 percent: 500 Hz would pass from 490 to 510.
    EXPECT_NEAR(sound.toneHz, cueimage::toneOf(track.track), cueimage::toneOf(track.track) * 0.02) << track.file;
    TagFile tags(path);
    ASSERT_TRUE(tags.isOpen()) << track.file;
    EXPECT_EQ(tags.title(), QString::fromLatin1(track.title));
    EXPECT_EQ(tags.artist(), QStringLiteral("Artist"));
    EXPECT_EQ(tags.album(), QStringLiteral("Album"));
    EXPECT_EQ(tags.genre(), QStringLiteral("Rock"));
    EXPECT_EQ(tags.year(), 2004u);
    EXPECT_EQ(tags.track(), unsigned(track.track));
  }

  // Must stop the test when it fails, as back() below is undefined on an empty vector.
  ASSERT_EQ(partner.library.size(), 3u);
  QStringList tracks, files;
  for (const TSongPtr& song : partner.library) {
    tracks.append(song->GetTrack());
    files.append(song->GetFileName());
    EXPECT_EQ(song->GetCategory(), QStringLiteral("Music"));
    QImage embedded;
    EXPECT_TRUE(GetEmbeddedCover(song.get(), embedded)) << qPrintable(song->GetFileName());
  }
  EXPECT_EQ(tracks, (QStringList{QStringLiteral("01. "), QStringLiteral("04. "), QStringLiteral("05. ")}));
  const QByteArray library = libraryFile();
  for (const QString& file : files) EXPECT_TRUE(library.contains(file.toUtf8())) << qPrintable(file);
  EXPECT_GE(partner.sorts, 1);
  // Compares pointers: the selected song has to be the very object filed last, not one with the
  // same tags.
  EXPECT_EQ(partner.selected, partner.library.back());

  const TSongPtr last = partner.library.back();
  // The song holds a path, so a picture that is not null means the file exists and decodes.
  EXPECT_FALSE(QImage(last->GetAlbumCover()).isNull());
  EXPECT_EQ(QImage(last->GetAlbumThumb()).size(), QSize(400, 400));
  // From here on the window has to be ready for the next disc: cover, rows and artist emptied, the
  // door unlocked and open, the button enabled again.
  EXPECT_TRUE(field<TImagePanel>("coverImagePanel")->Picture().isNull());

  EXPECT_TRUE(form.Drives().IsDoorOpen(drive()));
  EXPECT_FALSE(form.Drives().IsDoorLocked(drive()));
  EXPECT_TRUE(rows().isEmpty());
  EXPECT_TRUE(text("Artist").isEmpty());
  EXPECT_TRUE(field<QPushButton>("RipButton")->isEnabled());
}

TEST_F(RipTest, EachRowIsUntickedWhenItsTrackIsDone) {
  TRipperForm& form = showDisc(3);
  tickOnly({1, 3});
  auto* list = field<QListWidget>("tracksListBox");
  form.RipButtonClick();
  // Index 2 is track 3, so this stops with track 1 done and the last track under way, the one
  // moment when the two ticks differ.
  ASSERT_TRUE(tickUntil([this] { return rip().CurrentTrack() == 2; }));
  EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
  EXPECT_EQ(list->item(2)->checkState(), Qt::Checked);
  EXPECT_EQ(list->currentRow(), 2);
  EXPECT_FALSE(field<QPushButton>("RipButton")->isEnabled());
  EXPECT_TRUE(form.Drives().IsDoorLocked(drive()));
  ASSERT_TRUE(ripToTheEnd());
}

TEST_F(RipTest, AnAbortKeepsTheFinishedTracksAndDeletesTheUnfinishedOne) {
  TRipperForm& form = showDisc(5);
  tickOnly({1, 4, 5});
  form.RipButtonClick();
  // Stops inside track 4 (index 3), with track 1 finished and track 5 not begun.
  ASSERT_TRUE(tickUntil([this] { return rip().CurrentTrack() == 3 && rip().IsRipping(); }));
  // A few more ticks carry the encoding on, and the assert then makes sure that the abort has an
  // unfinished file to delete.
  for (int tick = 0; tick < 5; ++tick) rip().RipTimerTimer();
  ASSERT_TRUE(QFileInfo::exists(albumFile(QStringLiteral("04. Track 4.mp3"))));
  // The finished track may already have caused exports, so the abort's own export is measured
  // against this count.
  const int exportsBefore = partner.exports;
  form.AbortButtonClick();

  // Checked with no wait in between: the unfinished file has to be gone when AbortButtonClick
  // returns.
  EXPECT_EQ(albumFiles(), QStringList{QStringLiteral("01. Intro.mp3")});
  ASSERT_EQ(partner.library.size(), 1u);
  EXPECT_EQ(partner.library.front()->GetTrack(), QStringLiteral("01. "));
  EXPECT_GT(partner.exports, exportsBefore);
  const QByteArray library = libraryFile();
  EXPECT_TRUE(library.contains("01. Intro.mp3"));
  EXPECT_FALSE(library.contains("04. Track 4.mp3"));
  EXPECT_FALSE(busy());
  EXPECT_FALSE(form.Drives().IsDoorLocked(drive()));
  EXPECT_TRUE(field<QPushButton>("RipButton")->isEnabled());
  EXPECT_EQ(field<QProgressBar>("trackProgress")->value(), 0);
}

TEST_F(RipTest, ASecondRipOfTheSameTracksWritesBesideTheFirst) {
  TRipperForm& form = showDisc(2);
  tickOnly({1, 2});
  form.RipButtonClick();
  ASSERT_TRUE(ripToTheEnd());
  // The bytes are kept to show later that the second rip left the first files untouched.
  const QByteArray firstIntro = readFileBytes(albumFile(QStringLiteral("01. Intro.mp3")));
  const QByteArray firstTwo = readFileBytes(albumFile(QStringLiteral("02. Track 2.mp3")));
  ASSERT_FALSE(firstIntro.isEmpty());

  // The disc goes back in; the rows are named as before.
  form.Drives().Door(drive(), CdDoorAction::Close);
  form.CheckDisc();
  // Waits out the lookup, so that nothing it fills in can land on the names set next.
  ASSERT_TRUE(lookupEnds());
  field<QListWidget>("tracksListBox")->item(0)->setText(QStringLiteral("01. Intro"));
  field<QListWidget>("tracksListBox")->item(1)->setText(QStringLiteral("02. Track 2"));
  field<QLineEdit>("Artist")->setText(QStringLiteral("Artist"));
  field<QLineEdit>("Album")->setText(QStringLiteral("Album"));
  form.RipButtonClick();
  ASSERT_TRUE(ripToTheEnd());

  // The copies come first because a space sorts before a dot.
  EXPECT_EQ(albumFiles(), (QStringList{QStringLiteral("01. Intro (2).mp3"), QStringLiteral("01. Intro.mp3"),
                                       QStringLiteral("02. Track 2 (2).mp3"), QStringLiteral("02. Track 2.mp3")}));
  EXPECT_EQ(readFileBytes(albumFile(QStringLiteral("01. Intro.mp3"))), firstIntro);
  EXPECT_EQ(readFileBytes(albumFile(QStringLiteral("02. Track 2.mp3"))), firstTwo);
  EXPECT_NEAR(decodeSound(albumFile(QStringLiteral("02. Track 2 (2).mp3"))).toneHz, cueimage::toneOf(2),
              cueimage::toneOf(2) * 0.02);
}

TEST_F(RipTest, TagTextsReachTheFileUnchanged) {
  TRipperForm& form = showDisc(1);
  field<QListWidget>("tracksListBox")->item(0)->setText(QStringLiteral("A \"quoted\" title"));
  // Looks like a lame bitrate option on purpose: it has to arrive as the artist's text and not
  // change the encoding.
  field<QLineEdit>("Artist")->setText(QStringLiteral("-b 8"));
  field<QLineEdit>("Album")->setText(QStringLiteral("夜の街"));
  form.RipButtonClick();
  ASSERT_TRUE(ripToTheEnd());
  // Only the file name swaps the quotes for #; the tags read below keep them. There is no number
  // in front because the row's whole text was replaced.
  const QString path = root + QStringLiteral("/-b 8/夜の街/A #quoted# title.mp3");
  TagFile tags(path);
  ASSERT_TRUE(tags.isOpen()) << qPrintable(path);
  EXPECT_EQ(tags.title(), QStringLiteral("A \"quoted\" title"));
  EXPECT_EQ(tags.artist(), QStringLiteral("-b 8"));
  EXPECT_EQ(tags.album(), QStringLiteral("夜の街"));
}

namespace {

// Applies to each wait, so a probe that hangs can take this long twice.
constexpr int kProbeDeadlineMs = 30000;
constexpr qint64 kProbeOutputCap = 64 * 1024;

struct ProbeResult {
  // Stays false when the program did not start, ran out of time, crashed or returned an error.
  // Empty warnings mean something only when this is true.
  bool ran = false;
  QString warnings;
};

// What ffprobe warns about when it reads the file; not ran when it did not end in time.
ProbeResult probeWarnings(const QString& program, const QString& path) {
  QProcess probe;
  // ffprobe writes its messages to the error channel; merged, they are found by the plain read
  // below.
  probe.setProcessChannelMode(QProcess::MergedChannels);
  probe.start(program, {QStringLiteral("-v"), QStringLiteral("warning"), path});
  ProbeResult result;
  if (!probe.waitForFinished(kProbeDeadlineMs)) {
    probe.kill();
    // Lets the killed process end before QProcess is destroyed, which would otherwise happen while
    // it still runs.
    probe.waitForFinished(kProbeDeadlineMs);
    return result;
  }
  // The exit code is valid only after a normal exit, so that is asked first.
  result.ran = probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
  result.warnings = QString::fromUtf8(probe.read(kProbeOutputCap)).trimmed();
  return result;
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct CleanRipRow {
  const char* name;
  bool cover;
};

// RipTest already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring that base in twice.
class RipCleanFiles : public RipTest, public ::testing::WithParamInterface<CleanRipRow> {
 protected:
  // A picture with detail, as covers are: ffprobe warns of a missing end marker in the JPEG of
  // any one-colour picture, whoever encoded it.
  static QImage shadedCover() {
    QImage cover(640, 480, QImage::Format_RGB32);
    // Each channel wraps at 256: the pixel at x 300, y 10 gets red 44, green 10 and blue 184 (3000
    // modulo 256).
    for (int y = 0; y < cover.height(); ++y)
      for (int x = 0; x < cover.width(); ++x) cover.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    return cover;
  }
};

}  // namespace

// Every ripped file reads without a complaint about its tag (the comment included), and each song
// is filed with the track's length: the track finished before the next one and the last one.
TEST_P(RipCleanFiles, ReadWithoutWarningsAndAreFiledWithTheirLength) {
  const QString ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
  if (ffprobe.isEmpty()) GTEST_SKIP() << "ffprobe is not installed";
  TRipperForm& form = showDisc(2);
  tickOnly({1, 2});
  if (GetParam().cover) field<TImagePanel>("coverImagePanel")->SetPicture(shadedCover());
  form.RipButtonClick();
  ASSERT_TRUE(ripToTheEnd());

  ASSERT_EQ(partner.library.size(), 2u);
  const QByteArray library = libraryFile();
  for (const TSongPtr& song : partner.library) {
    const QString path = song->GetFileName();
    SCOPED_TRACE(path.toStdString());
    const ProbeResult probe = probeWarnings(ffprobe, path);
    ASSERT_TRUE(probe.ran);
    EXPECT_TRUE(probe.warnings.isEmpty()) << probe.warnings.toStdString();
    EXPECT_EQ(TagFile(path, TagFile::Access::Read).comment(), kTagComment);
    EXPECT_EQ(song->GetDuration(), kTrackSeconds);
    // The separators on both sides make the genre and year whole fields that directly follow this
    // song's path, so a match in another song's record does not count.
    EXPECT_TRUE(library.contains((path + QStringLiteral("}|{Rock}|{2004}|{")).toUtf8()));
  }
  // The library file keeps the length: rating 0, then the seconds.
  EXPECT_EQ(library.count(QByteArray("}|{0}|{") + QByteArray::number(kTrackSeconds) + "}|{"), 2);
}

// Runs the test once per row, named by the lambda, as in
// Rip/RipCleanFiles.ReadWithoutWarningsAndAreFiledWithTheirLength/WithCover.
INSTANTIATE_TEST_SUITE_P(Rip, RipCleanFiles,
                         ::testing::Values(CleanRipRow{"WithoutCover", false},
                                           CleanRipRow{"WithCover", true}),
                         [](const auto& info) { return std::string(info.param.name); });
