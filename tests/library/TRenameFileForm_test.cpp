// The rename dialog over a generated song with its karaoke graphics: it offers the file's own
// name, closes only when the file was renamed, and every other way out renames nothing.

#include "library/TRenameFileForm.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/CompanionFolderCache.h"
#include "core/TPropertyStorage.h"
#include "library/FileMove.h"
#include "tests/library/TagTestFiles.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetPictures.h"

namespace {

// Members are destroyed in reverse order, so the dialog goes first, while the song, the folder and
// the settings it worked with still exist. The song is made in SetUp because its path depends on
// the generated folder.
class RenameFileFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One test looks for a line in this log, and a line left by an earlier test would satisfy it.
    Log::memory().clear();
    CompanionFolderCache::ResetForTest();
    const QString path = music.song(QStringLiteral("A/B/Song.mp3"));
    // The graphics share the base name of Song.mp3, which makes them the song's companion: a
    // rename has to move both files.
    writeFileBytes(music.path(QStringLiteral("A/B/Song.cdg")), QByteArray("graphics"));
    song = std::make_shared<TSong>(QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("B"), path,
                                   QString(), QString(), QString(), QStringLiteral("Rock"), 0, 0);
  }
  void TearDown() override {
    // Puts the real move back. The last case of ARefusedNameSaysWhy leaves RefuseEveryMove
    // installed, and later tests would fail on it.
    FileMove::SetRenameForTest(nullptr);
    CompanionFolderCache::ResetForTest();
  }

  QLineEdit* newName() { return dialog.findChild<QLineEdit*>(QStringLiteral("NewNameEdit")); }
  // Sorted by name, so a listing can be compared as a whole, with New.cdg ahead of New.mp3.
  QStringList listing() const {
    return QDir(music.path(QStringLiteral("A/B"))).entryList(QDir::Files, QDir::Name);
  }

  ScopedSettings settings;
  MusicFolder music;
  TSongPtr song;
  TRenameFileForm dialog;
};

TEST_F(RenameFileFormTest, ItOffersTheFilesOwnNameAllSelected) {
  dialog.SetSong(song);
  dialog.show();
  EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("renameLabel"))->text(), QStringLiteral("Song.mp3"));
  EXPECT_EQ(newName()->text(), QStringLiteral("Song.mp3"));
  EXPECT_EQ(newName()->selectedText(), QStringLiteral("Song.mp3"));
  EXPECT_EQ(dialog.focusWidget(), newName());
  EXPECT_EQ(testpictures::Grab(&dialog).size(), QSize(390, 290));
  EXPECT_EQ(newName()->width(), 340);
  dialog.reject();
}

// A refused name leaves the dialog open for another try; a free one renames and closes it.
TEST_F(RenameFileFormTest, OkClosesOnlyWhenTheFileWasRenamed) {
  dialog.SetSong(song);
  dialog.show();
  const QStringList before = listing();
  // Two names with a separator, an empty one and the parent folder. "../Up.mp3" would otherwise
  // move the song from A/B up to A.
  for (const char* refused : {"../Up.mp3", "a/b.mp3", "", ".."}) {
    SCOPED_TRACE(refused);
    newName()->setText(QString::fromLatin1(refused));
    dialog.findChild<QPushButton*>(QStringLiteral("SpeedButton1"))->click();
    EXPECT_TRUE(dialog.isVisible());
    // Comparing the full listing covers the graphics too: a refusal must not leave one of the two
    // files moved.
    EXPECT_EQ(listing(), before);
  }
  // The dialog is still the one opened above, without another SetSong, so this also shows that
  // four refusals do not spoil a later good name.
  newName()->setText(QStringLiteral("New.mp3"));
  dialog.findChild<QPushButton*>(QStringLiteral("SpeedButton1"))->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(listing(), (QStringList{QStringLiteral("New.cdg"), QStringLiteral("New.mp3")}));
  // The dialog updates the shared song object itself, so whoever holds this pointer sees the new
  // paths without reloading.
  EXPECT_EQ(song->GetFileName(), music.path(QStringLiteral("A/B/New.mp3")));
  EXPECT_EQ(song->GetCdgFile(), music.path(QStringLiteral("A/B/New.cdg")));
  EXPECT_TRUE(settings.store().Document().hasKey(QStringLiteral("RenameFileForm"), QStringLiteral("Top")));
}

// Every move fails as a read-only folder makes it fail.
int RefuseEveryMove(const char*, const char*) {
  errno = EROFS;
  return -1;
}

// A refused name says why in the dialog; the next song starts with nothing said.
TEST_F(RenameFileFormTest, ARefusedNameSaysWhy) {
  writeFileBytes(music.path(QStringLiteral("A/B/Taken.mp3")), QByteArray("other"));
  // There is an Other.cdg but no Other.mp3, so the song's own target is free and the clash arises
  // from moving Song.cdg along with it.
  writeFileBytes(music.path(QStringLiteral("A/B/Other.cdg")), QByteArray("other"));
  const struct {
    const char* newName;
    FileMove::RenameFn rename;
    QString reason;
  } cases[] = {
      {"Taken.mp3", nullptr, "A file named <Taken.mp3> already exists in this folder."},
      // The karaoke graphics would land on a file that is there.
      {"Other.mp3", nullptr, "A file named <Other.cdg> already exists in this folder."},
      {"../Up.mp3", nullptr, "Not a file name: a name cannot hold / or \\ and cannot be . or .."},
      {"  ", nullptr, "Please type a new name."},
      {"Free.mp3", &RefuseEveryMove,
       QStringLiteral("The file could not be renamed: ") + QString::fromLocal8Bit(std::strerror(EROFS))},
  };
  QLabel* reason = dialog.findChild<QLabel*>(QStringLiteral("reasonLabel"));
  ASSERT_NE(reason, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.newName);
    // A null function selects the real move, so the first four cases are refused by the name check
    // or by the files in the folder, and the last by the failing move.
    FileMove::SetRenameForTest(c.rename);
    dialog.SetSong(song);
    dialog.show();
    // From the second round on, this proves that SetSong wiped the reason of the round before,
    // since the same dialog and label are used throughout.
    EXPECT_TRUE(reason->text().isEmpty());
    newName()->setText(QString::fromUtf8(c.newName));
    dialog.findChild<QPushButton*>(QStringLiteral("SpeedButton1"))->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(reason->text(), c.reason);
    EXPECT_TRUE(reason->isVisible());
    // Even when the move itself fails, as for Free.mp3, the song must keep its old path, because
    // the file is still there.
    EXPECT_EQ(song->GetFileName(), music.path(QStringLiteral("A/B/Song.mp3")));
    dialog.reject();
  }
}

TEST_F(RenameFileFormTest, EveryOtherWayOutRenamesNothing) {
  using Way = void (*)(TRenameFileForm&);
  const std::pair<const char*, Way> ways[] = {
      {"Cancel",
       [](TRenameFileForm& d) { d.findChild<QPushButton*>(QStringLiteral("SpeedButton2"))->click(); }},
      {"close button",
       [](TRenameFileForm& d) { d.findChild<QToolButton*>(QStringLiteral("CloseButton"))->click(); }},
      {"a click on the background",
       [](TRenameFileForm& d) {
         // The events go straight to the background label, so no other widget can take the click.
         QWidget* background = d.findChild<QLabel*>(QStringLiteral("Image1"));
         const QPoint at(8, 200);
         for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
           // A mouse event reports the buttons still down after it: the left one on the press,
           // none on the release.
           const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
           QMouseEvent event(type, at, background->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
           QCoreApplication::sendEvent(background, &event);
         }
       }},
      {"the window's close", [](TRenameFileForm& d) { d.close(); }},
  };
  const QStringList before = listing();
  for (const auto& [name, way] : ways) {
    SCOPED_TRACE(name);
    // Emptied per round, so the FormCloseQuery line checked below must come from this way out and
    // not from the previous one.
    Log::memory().clear();
    dialog.SetSong(song);
    dialog.show();
    // The name is valid and free, so OK would have accepted it; the way out alone is what keeps
    // the files unchanged.
    newName()->setText(QStringLiteral("New.mp3"));
    way(dialog);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(listing(), before);
    EXPECT_TRUE(LogContains(QStringLiteral("RenameFileForm: FormCloseQuery")));
  }
}

}  // namespace
