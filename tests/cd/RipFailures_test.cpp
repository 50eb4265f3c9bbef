// A rip that goes wrong: an encoder that dies or is missing, a disc that stops delivering, a
// data track, and the checks before anything starts.

#include <QTemporaryDir>
#include <QToolButton>

#include "tests/cd/RipFixture.h"
#include "tests/support/MessageBoxAnswerer.h"
#include "tests/support/ShellScript.h"

namespace {

// An executable shell script standing in for the encoder.
QString writeEncoder(const QString& folder, const QByteArray& body) {
  return WriteShellScript(folder + QStringLiteral("/encoder.sh"), body);
}

}  // namespace

// The fixture stops the form's timer, so a rip moves on only when a test ticks it. The usual order
// is to show a disc, tick the rows, click Rip, then tick until the rip is idle.
class RipFailureTest : public RipFixture {};

TEST_F(RipFailureTest, AnEncoderThatDiesOrIsMissingEndsTheRipWithItsBox) {
  // The first script's loop leaves the encoder's last argument in $last, the file to write. It
  // takes 65536 bytes of sound from its input and exits with 3, the code the message must show.
  // The other message stops at "Code <" because the system supplies that number.
  const struct {
    const char* name;
    QByteArray script;  // empty: no such program
    const char* message;
  } cases[] = {
      {"dies after 64 KiB", "for last; do :; done\nhead -c 65536 > \"$last\"\nexit 3\n",
       "Error: The encoder died! Code <3>"},
      {"missing", QByteArray(), "Can't start the encoder! Code <"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    TRipperForm& form = showDisc(2);
    tickOnly({2});
    const QString program = row.script.isEmpty() ? data.file(QStringLiteral("no-such-encoder"))
                                                 : writeEncoder(data.path(), row.script);
    form.Rip().SetEncoderProgram(program);
    QString boxText;
    // Has to exist before the rip starts: the box opens during the rip, and nobody else would
    // answer it.
    MessageBoxAnswerer answerer(QMessageBox::Ok, [&](QMessageBox& box) { boxText = box.text(); });
    Log::memory().clear();
    form.RipButtonClick();
    ASSERT_TRUE(ripToTheEnd());
    EXPECT_TRUE(log().contains(QString::fromLatin1(row.message))) << qPrintable(log());
    EXPECT_TRUE(boxText.startsWith(QString::fromLatin1(row.message))) << qPrintable(boxText);
    EXPECT_TRUE(boxText.contains(QStringLiteral("\n(error code: "))) << qPrintable(boxText);
    EXPECT_EQ(answerer.answered(), 1);
    // The first encoder had already written 64 KiB, so an empty album means that the partial file
    // was removed.
    EXPECT_TRUE(albumFiles().isEmpty());
    EXPECT_TRUE(partner.library.empty());
    EXPECT_FALSE(form.Drives().IsDoorLocked(drive()));
    EXPECT_TRUE(field<QPushButton>("RipButton")->isEnabled());
    // The form goes before its folders do, and the next case then starts with an empty root, where
    // a leftover file cannot be taken for its own.
    ripper.reset();
    QDir(root).removeRecursively();
  }
}

TEST_F(RipFailureTest, ADiscThatStopsDeliveringFinishesTheTrackAndGoesOnLocked) {
  TRipperForm& form = showDisc(5);
  tickOnly({3, 4});
  Log::memory().clear();
  form.RipButtonClick();
  // Tracks count from 0 here and in the log, so 3 is the fourth track. The cut waits until that
  // track is current, so that the third has been read whole.
  ASSERT_TRUE(tickUntil([this] { return rip().CurrentTrack() == 3 && rip().IsRipping(); }));
  // The disc gives out halfway through track 4: the .bin is cut there.
  QFile bin(QFileInfo(image).path() + QStringLiteral("/tones.bin"));
  const qint64 trackBytes = qint64(kTrackSeconds) * 75 * cueimage::kSectorBytes;
  // A track is 2 s * 75 = 150 sectors. Keeping 3 * 150 + 75 = 525 of them leaves tracks 1 to 3
  // whole and the fourth with one second.
  ASSERT_TRUE(bin.resize(3 * trackBytes + trackBytes / 2));
  ASSERT_TRUE(tickUntil([this] { return log().contains(QStringLiteral("Ripper: Done ripping track <3>")); }))
      << qPrintable(log());
  // The track is finished on the next tick; the door and the inputs wait for the end.
  EXPECT_TRUE(rip().IsRipping());
  EXPECT_TRUE(form.Drives().IsDoorLocked(drive()));
  EXPECT_FALSE(field<QPushButton>("RipButton")->isEnabled());
  EXPECT_FALSE(field<QListWidget>("tracksListBox")->isEnabled());
  EXPECT_FALSE(field<QToolButton>("CloseButton")->isEnabled());
  ASSERT_TRUE(ripToTheEnd());
  EXPECT_TRUE(log().contains(QStringLiteral("Ripper: Done ripping all")));
  EXPECT_FALSE(form.Drives().IsDoorLocked(drive()));
  EXPECT_TRUE(form.Drives().IsDoorOpen(drive()));
  EXPECT_TRUE(field<QPushButton>("RipButton")->isEnabled());
  EXPECT_NEAR(decodeSound(albumFile(QStringLiteral("03. Track 3.mp3"))).seconds, kTrackSeconds, 0.1);
  const DecodedSound cut = decodeSound(albumFile(QStringLiteral("04. Track 4.mp3")));
  EXPECT_NEAR(cut.seconds, kTrackSeconds / 2.0, 0.2);
  // The right tone shows that the second that was saved comes from track 4 and is neither silence
  // nor a neighbour's sound.
  EXPECT_NEAR(cut.toneHz, cueimage::toneOf(4), cueimage::toneOf(4) * 0.02);
  // The shortened track is filed in the library just like the whole one.
  EXPECT_EQ(partner.library.size(), 2u);
}

TEST_F(RipFailureTest, ADataTrackEndsTheRipWithALogLineOnly) {
  // The data track is the second by number, which the log calls <1>. Track 3 is ticked too, to
  // show that the rip ends there instead of skipping to the next row.
  TRipperForm& form = showDisc(3, 2);
  tickOnly({2, 3});
  // No box is expected; the answerer is there to count, and to keep an unexpected one from holding
  // up the test.
  MessageBoxAnswerer answerer(QMessageBox::Ok);
  Log::memory().clear();
  form.RipButtonClick();
  ASSERT_TRUE(ripToTheEnd());
  EXPECT_TRUE(log().contains(QStringLiteral("ERROR Ripping track <1> : The track is not an audio track")))
      << qPrintable(log());
  EXPECT_FALSE(log().contains(QStringLiteral("Ripping track <2>")));
  EXPECT_EQ(answerer.answered(), 0);
  EXPECT_TRUE(partner.library.empty());
  EXPECT_FALSE(form.Drives().IsDoorLocked(drive()));
}

TEST_F(RipFailureTest, NothingStartsWithoutArtistAlbumOrATickedRow) {
  TRipperForm& form = showDisc(2);
  {
    // Blanks alone count as an empty artist.
    field<QLineEdit>("Artist")->setText(QStringLiteral("   "));
    QString boxText, caption;
    MessageBoxAnswerer answerer(QMessageBox::Ok, [&](QMessageBox& box) {
      boxText = box.text();
      caption = box.windowTitle();
    });
    form.RipButtonClick();
    EXPECT_EQ(answerer.answered(), 1);
    EXPECT_EQ(boxText, QStringLiteral("Artist and Album must contain some data!\n(error code: 0)"));
    EXPECT_EQ(caption, QStringLiteral("Error"));
    EXPECT_FALSE(form.Drives().IsDoorLocked(drive()));
    EXPECT_FALSE(busy());
  }
  field<QLineEdit>("Artist")->setText(QStringLiteral("Artist"));
  tickOnly({});
  form.RipButtonClick();
  EXPECT_TRUE(form.Drives().IsDoorLocked(drive()));
  // The bar's maximum is the number of ticked tracks, here none, and no track becomes current.
  EXPECT_EQ(field<QProgressBar>("tracksProgress")->maximum(), 0);
  EXPECT_FALSE(busy());
  // With no rip under way the tick does no work of its own and returns true.
  EXPECT_TRUE(rip().RipTimerTimer()) << "the tick belongs to the drive watch";
  EXPECT_TRUE(field<QPushButton>("RipButton")->isEnabled());
  // Even the album's folder must not be created when there is nothing to put in it.
  EXPECT_FALSE(QFileInfo::exists(album()));
}
