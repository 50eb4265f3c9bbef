// The ripper window around the rip: its settings, closing, renaming, the title and artist of a
// row, the cover finder, the preview and the skin's background.

#include <QPainter>
#include <QRadioButton>

#include "core/TPropertyStorage.h"
#include "platform/audio/NullOutputBackend.h"
#include "tests/cd/RipFixture.h"

// Drives the ripper window by its handlers and child widgets and reads the effect from the
// widgets, the settings document, the log or the partner double. Settings have to be in place
// before a window is made and must outlive it, which sets the order of steps in the tests that use
// them. The preview tests add an audio library with a null output on a virtual clock: a window
// tick supplies sound, advancing the output plays it, and the capture is what was heard.
class RipperWindowTest : public RipFixture {};

TEST_F(RipperWindowTest, AFirstStartWritesItsKeysAndTheServerRowAtTheFirstClose) {
  // Has to exist before showDisc, since the keys checked below are already written once the disc
  // is shown.
  ScopedSettings settings;
  TRipperForm& form = showDisc(1);
  // A reference to the live document, so the checks after the close see what the close wrote.
  const IniDocument& ini = settings.store().Document();
  const QString section = QStringLiteral("TRipperForm");
  EXPECT_EQ(ini.value(section, QStringLiteral("DrivesIndex")), QStringLiteral("0"));
  EXPECT_EQ(ini.value(section, QStringLiteral("BitRateIndex")), QStringLiteral("9"));
  EXPECT_EQ(ini.value(section, QStringLiteral("PriorityIndex")), QStringLiteral("3"));
  EXPECT_EQ(ini.value(section, QStringLiteral("SeperatorIndex")), QStringLiteral("0"));
  EXPECT_TRUE(ini.hasKey(section, QStringLiteral("ApplyTrackNr")));
  // The fallback is true, so false can only come from the stored value.
  EXPECT_FALSE(ini.readBool(section, QStringLiteral("ApplyTrackNr"), true));
  EXPECT_FALSE(ini.hasKey(section, QStringLiteral("ServerIndex")));
  EXPECT_EQ(field<QComboBox>("bitrateComboBox")->currentText(), QStringLiteral("160"));
  EXPECT_EQ(field<QComboBox>("priorityComboBox")->currentText(), QStringLiteral("Above Normal"));
  // The empty first row and 148 genres.
  EXPECT_EQ(field<QComboBox>("GenreComboBox")->count(), 149);
  EXPECT_TRUE(field<QComboBox>("GenreComboBox")->itemText(0).isEmpty());
  // Escaped in the source: the row is a space, one backslash and two spaces.
  EXPECT_EQ(field<QComboBox>("seperatorComboBox")->itemText(4), QStringLiteral(" \\  "));
  EXPECT_EQ(form.size(), QSize(800, 750));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("The Quiv Ripper"));
  EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);

  // Leaves the default row 9, so the 13 read after the close cannot be the value written at the
  // start.
  field<QComboBox>("bitrateComboBox")->setCurrentIndex(13);
  form.close();
  EXPECT_EQ(ini.value(section, QStringLiteral("ServerIndex")), QStringLiteral("0"));
  EXPECT_EQ(ini.value(section, QStringLiteral("BitRateIndex")), QStringLiteral("13"));
  EXPECT_TRUE(log().contains(QStringLiteral("RipperForm: FormCloseQuery")));
}

// The drive the window opens on: a start that found no drive stored -1, which is no choice, so the
// first drive is selected once there are drives; a drive the operator chose is kept.
TEST_F(RipperWindowTest, TheWindowOpensOnTheFirstDriveUnlessTheOperatorChoseAnother) {
  struct Case {
    const char* name;
    // Lets the window itself store the -1, by opening and closing it with no drives, instead of
    // the test writing it.
    bool driverlessStartFirst;
    const char* storedIndex;  // null: nothing stored
    int expected;
  };
  const Case cases[] = {
      {"after a start without a drive", true, nullptr, 0},
      {"stored -1", false, "-1", 0},
      {"nothing stored", false, nullptr, 0},
      {"the second drive chosen", false, "1", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew in each round, so an index stored by one case does not reach the next; the case
    // with nothing stored depends on it.
    ScopedSettings settings;
    const QString section = QStringLiteral("TRipperForm");
    if (c.driverlessStartFirst) {
      makeRipper({}).show();
      ripper->close();
      ASSERT_EQ(settings.store().Document().value(section, QStringLiteral("DrivesIndex")),
                QStringLiteral("-1"));
      // makeRipper builds the new window before it lets go of the old one, so without this two
      // would exist for a moment.
      ripper.reset();
    }
    if (c.storedIndex)
      settings.store().Document().writeString(section, QStringLiteral("DrivesIndex"), c.storedIndex);
    // Two stand-in drives, neither holding a disc.
    TRipperForm& form =
        makeRipper({data.file(QStringLiteral("none-1.cue")), data.file(QStringLiteral("none-2.cue"))});
    form.show();
    ASSERT_TRUE(lookupEnds());
    EXPECT_EQ(field<QComboBox>("drivesComboBox")->count(), 2);
    EXPECT_EQ(field<QComboBox>("drivesComboBox")->currentIndex(), c.expected);
    EXPECT_TRUE(rows().isEmpty());
    form.close();
    // The window is a member of the fixture and would otherwise outlive this round's settings,
    // which end with the loop body.
    ripper.reset();
  }
}

TEST_F(RipperWindowTest, ClosingIsRefusedWhileATrackIsEncoded) {
  TRipperForm& form = showDisc(1);
  form.RipButtonClick();
  // A close is refused only while a track is being encoded, so the test first waits for that
  // state.
  ASSERT_TRUE(tickUntil([this] { return rip().IsRipping(); }));
  form.close();
  EXPECT_TRUE(form.isVisible());
  // This is what Escape calls in a Qt dialog, a second way out that has to be refused as well.
  form.reject();
  EXPECT_TRUE(form.isVisible());
  ASSERT_TRUE(ripToTheEnd());
  form.close();
  EXPECT_FALSE(form.isVisible());
}

TEST_F(RipperWindowTest, RenamingARowKeepsItsTickAndAnEmptyEditDoesNothing) {
  TRipperForm& form = showDisc(2);
  auto* list = field<QListWidget>("tracksListBox");
  // Unticked first, so a rename that set the row up afresh with a tick would be noticed.
  list->item(1)->setCheckState(Qt::Unchecked);
  list->setCurrentRow(1);
  // Selecting the row in code is not a click, so the handler that fills the edit is called by
  // hand.
  form.tracksListBoxClick();
  EXPECT_EQ(text("renameEdit"), QStringLiteral("02. Track 2"));
  field<QLineEdit>("renameEdit")->setText(QStringLiteral("02. Renamed"));
  form.renameButtonClick();
  EXPECT_EQ(list->item(1)->text(), QStringLiteral("02. Renamed"));
  EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);
  EXPECT_EQ(list->currentRow(), 1);
  field<QLineEdit>("renameEdit")->clear();
  form.renameButtonClick();
  EXPECT_EQ(list->item(1)->text(), QStringLiteral("02. Renamed"));
  form.UnSelectAllButtonClick();
  EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
  form.SelectAllButtonClick();
  EXPECT_TRUE(allTicked());
}

TEST_F(RipperWindowTest, ARowGivesItsTitleAndArtistByTheTagChoice) {
  showDisc(1);
  // Choice 0 takes the whole row as the title and the artist from the field, 1 reads artist then
  // title, and 2 title then artist. With choice 1, "01. Artist / Title" gives the artist "01.
  // Artist": the track number is not cut off.
  const struct {
    int choice;
    int separatorRow;
    const char* row;
    const char* title;
    const char* artist;
  } cases[] = {
      {1, 0, "01. Artist / Title", "Title", "01. Artist"},
      {2, 5, "Title/Artist", "Title", "Artist"},
      {0, 0, "01. Artist / Title", "01. Artist / Title", "Field Artist"},
  };
  for (const auto& row : cases) {
    field<QRadioButton>(row.choice == 0 ? "ID3Radio0" : row.choice == 1 ? "ID3Radio1" : "ID3Radio2")->setChecked(true);
    field<QComboBox>("seperatorComboBox")->setCurrentIndex(row.separatorRow);
    // Differs from the artists in the rows, so a split that fell back to the field would fail.
    field<QLineEdit>("Artist")->setText(QStringLiteral("Field Artist"));
    field<QListWidget>("tracksListBox")->item(0)->setText(QString::fromUtf8(row.row));
    EXPECT_EQ(rip().GetTrackTitle(0), QString::fromUtf8(row.title)) << row.row;
    EXPECT_EQ(rip().GetTrackArtist(0), QString::fromUtf8(row.artist)) << row.row;
  }
  // -1 is what NextTrackToRip returns when no row is ticked, so both getters have to take it
  // without reading a row.
  EXPECT_EQ(rip().GetTrackTitle(-1), QStringLiteral("Unknown"));
  EXPECT_EQ(rip().GetTrackArtist(-1), QStringLiteral("Unknown"));
  Log::memory().clear();
  field<QListWidget>("tracksListBox")->item(0)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(rip().NextTrackToRip(), -1);
  EXPECT_TRUE(log().contains(QStringLiteral("No more track! Returning -1")));
}

TEST_F(RipperWindowTest, AddCoverArtAsksTheFinderAndShowsWhatWasPicked) {
  TRipperForm& form = showDisc(1);
  // The partner has no cover yet, as when nothing was picked: the finder is asked, but the panel
  // stays empty.
  form.findCoverButtonClick();
  // The double joins artist and keywords with a bar, so the album is what was passed as keywords.
  EXPECT_EQ(partner.coverAsked, QStringLiteral("Artist|Album"));
  EXPECT_TRUE(field<TImagePanel>("coverImagePanel")->Picture().isNull());
  partner.cover = QImage(50, 40, QImage::Format_RGB32);
  partner.cover.fill(Qt::blue);
  form.findCoverButtonClick();
  EXPECT_EQ(field<TImagePanel>("coverImagePanel")->Picture().size(), QSize(50, 40));
  // Another disc's cover is not this one's.
  form.CheckDisc();
  EXPECT_TRUE(field<TImagePanel>("coverImagePanel")->Picture().isNull());
}

TEST_F(RipperWindowTest, TheSkinBackgroundIsStretchedOverTheWindowAndReplaced) {
  TRipperForm& form = showDisc(1);
  QImage picture(80, 75, QImage::Format_RGB32);
  picture.fill(Qt::green);
  form.SetBackgroundPicture(picture);
  QImage shot = form.grab().toImage();
  // The picture is 80 by 75 and the window 800 by 750, so drawn once at its own size it would end
  // far above this point near the bottom left.
  EXPECT_EQ(shot.pixelColor(5, 745), QColor(Qt::green));
  picture.fill(Qt::magenta);
  form.SetBackgroundPicture(picture);
  shot = form.grab().toImage();
  EXPECT_EQ(shot.pixelColor(5, 745), QColor(Qt::magenta));
}

// Opens output 1 alone, which is the partner double's playback device; its preview device, 2,
// stays closed.
class RipperPreviewTest : public RipFixture {
 protected:
  void SetUp() override {
    // Set before init, so that the device opens with the virtual clock and time moves only when a
    // test advances it.
    AudioLibrary::setNullDeviceVirtualClock(true);
    ASSERT_TRUE(AudioLibrary::init(1));
    output = AudioLibrary::nullOutput(1);
    ASSERT_NE(output, nullptr);
    output->setCapture(true);
  }
  void TearDown() override {
    // The window may still hold a preview, so it has to go before the audio library shuts down;
    // left to the fixture, it would be destroyed after TearDown.
    ripper.reset();
    AudioLibrary::shutdown();
    AudioLibrary::setNullDeviceVirtualClock(false);
  }
  // Plays ms of the preview, topping it up tick by tick as the window's timer does.
  std::vector<float> listen(int ms) {
    std::vector<float> heard;
    // Whole steps of 10 ms, the remainder dropped: 500 gives 50 steps, 105 gives 10. The tick
    // comes before the advance so that there is sound to play.
    for (int step = 0; step < ms / 10; ++step) {
      ripper->RipTimerTimer();
      output->advance(10);
      const std::vector<float> block = output->takeCapture();
      heard.insert(heard.end(), block.begin(), block.end());
    }
    return heard;
  }
  // Counts sign changes in the left channel, the even indexes. A sine changes sign twice per
  // period, so 880 changes in 44100 stereo frames, one second, give 440 Hz. Empty input divides
  // zero by zero, so callers check for sound first.
  static double toneOf(const std::vector<float>& stereo) {
    int crossings = 0;
    for (size_t i = 2; i < stereo.size(); i += 2)
      if ((stereo[i - 2] < 0) != (stereo[i] < 0)) ++crossings;
    return crossings / 2.0 / (double(stereo.size() / 2) / 44100.0);
  }
  NullOutputBackend* output = nullptr;
};

TEST_F(RipperPreviewTest, PlayPlaysTheSelectedTrackOnThePlaybackDeviceAndTwiceRestartsIt) {
  // The preview switch is off: the partner's preview device (2, not open) is not used.
  TRipperForm& form = showDisc(3);
  field<QListWidget>("tracksListBox")->setCurrentRow(2);
  form.PlayButtonClick();
  ASSERT_TRUE(form.Preview().IsHeld());
  std::vector<float> heard = listen(500);
  ASSERT_FALSE(heard.empty());
  EXPECT_NEAR(toneOf(heard), cueimage::toneOf(3), cueimage::toneOf(3) * 0.02);

  form.PlayButtonClick();
  heard = listen(100);
  // From the start again: the first samples are the sine's first rise from zero.
  ASSERT_GT(heard.size(), 20u);
  // The earlier listen took everything captured before, so index 0 is the first left sample after
  // the restart.
  EXPECT_NEAR(heard[0], 0.0f, 0.01f);
  // Index 8 is the left sample of the fifth frame, where the sine has begun to rise.
  EXPECT_GT(heard[2 * 4], 0.0f);

  form.StopButtonClick();
  EXPECT_FALSE(form.Preview().IsHeld());
  // Now the preview device is asked for, and as it is not open no preview may be held.
  partner.previewSwitch = true;
  form.PlayButtonClick();
  EXPECT_FALSE(form.Preview().IsHeld()) << "device 2 is not open";
}

TEST_F(RipperPreviewTest, ThePreviewIsFreedAtTheTracksEndAndByTheRip) {
  TRipperForm& form = showDisc(2);
  field<QListWidget>("tracksListBox")->setCurrentRow(0);
  form.PlayButtonClick();
  // Half a second past the track's end, so that ticks still come after the last sound and can free
  // the preview.
  listen(kTrackSeconds * 1000 + 500);
  EXPECT_FALSE(form.Preview().IsHeld());
  form.PlayButtonClick();
  ASSERT_TRUE(form.Preview().IsHeld());
  form.RipButtonClick();
  EXPECT_FALSE(form.Preview().IsHeld());
  // Finishes the rip before TearDown destroys the window.
  ASSERT_TRUE(ripToTheEnd());
}
