// The drive watch on a disc image: an opened door clears the window, a ready disc in an empty
// window is read, a hidden window is left alone, and a drive change closes an open door.

#include "platform/cd/CdDrives.h"
#include "tests/cd/RipperFixture.h"

class DriveWatchTest : public RipperFixture {
 protected:
  TRipperForm& shownRipper() {
    TRipperForm& ripper = makeRipper({cueimage::writeTwoTrackDisc(data.path())});
    ripper.show();  // reads the disc
    return ripper;
  }
};

TEST_F(DriveWatchTest, AnOpenedDoorClearsTheWindowOnTheNextWatchTick) {
  TRipperForm& ripper = shownRipper();
  ASSERT_EQ(rows().size(), 2);
  field<QLineEdit>("Artist")->setText(QStringLiteral("Someone"));
  ASSERT_TRUE(ripper.Drives().Door(0, CdDoorAction::Open));
  ripper.DriveWatchStep(150);  // not a watch tick
  EXPECT_EQ(rows().size(), 2);
  ripper.DriveWatchStep(200);
  EXPECT_TRUE(rows().isEmpty());
  EXPECT_TRUE(text("Artist").isEmpty());
  EXPECT_EQ(field<QComboBox>("GenreComboBox")->currentIndex(), 0);
}

TEST_F(DriveWatchTest, AClosedReadyDiscInAnEmptyWindowIsRead) {
  TRipperForm& ripper = shownRipper();
  ripper.Drives().Door(0, CdDoorAction::Open);
  ripper.DriveWatchStep(100);
  ASSERT_TRUE(rows().isEmpty());
  // An open door reads nothing.
  ripper.DriveWatchStep(200);
  EXPECT_TRUE(rows().isEmpty());
  ripper.Drives().Door(0, CdDoorAction::Close);
  Log::memory().clear();
  ripper.DriveWatchStep(300);
  EXPECT_EQ(rows().size(), 2);
  EXPECT_TRUE(log().contains(QStringLiteral("Ripper: DiscId found <0501A202>")));
}

TEST_F(DriveWatchTest, AHiddenWindowIsLeftAlone) {
  TRipperForm& ripper = shownRipper();
  ripper.hide();
  ripper.Drives().Door(0, CdDoorAction::Open);
  ripper.DriveWatchStep(100);
  EXPECT_EQ(rows().size(), 2);
  ripper.Drives().Door(0, CdDoorAction::Close);
  ripper.findChild<QListWidget*>(QStringLiteral("tracksListBox"))->clear();
  ripper.DriveWatchStep(200);
  EXPECT_TRUE(rows().isEmpty());
}

TEST_F(DriveWatchTest, ADriveChangeClosesAnOpenDoorAndReadsAReadyDrive) {
  TRipperForm& ripper = shownRipper();
  const int drive = field<QComboBox>("drivesComboBox")->currentIndex();
  ripper.Drives().Door(drive, CdDoorAction::Open);
  ripper.findChild<QListWidget*>(QStringLiteral("tracksListBox"))->clear();
  ripper.drivesComboBoxChange();
  EXPECT_FALSE(ripper.Drives().IsDoorOpen(drive));
  EXPECT_TRUE(rows().isEmpty());  // closing reads nothing yet
  ripper.drivesComboBoxChange();
  EXPECT_EQ(rows().size(), 2);
}

TEST_F(DriveWatchTest, TheDoorIsUnlockedAfterEveryRead) {
  TRipperForm& ripper = shownRipper();
  const int drive = field<QComboBox>("drivesComboBox")->currentIndex();
  ripper.Drives().Door(drive, CdDoorAction::Lock);
  ASSERT_TRUE(ripper.Drives().IsDoorLocked(drive));
  // A locked door keeps the watch from reading; a check reads and unlocks.
  ripper.findChild<QListWidget*>(QStringLiteral("tracksListBox"))->clear();
  ripper.DriveWatchStep(100);
  EXPECT_TRUE(rows().isEmpty());
  ripper.CheckDisc();
  EXPECT_EQ(rows().size(), 2);
  EXPECT_FALSE(ripper.Drives().IsDoorLocked(drive));
}
