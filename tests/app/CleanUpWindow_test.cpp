// What the real window leaves behind when it is closed: the keys, the data
// files and the saved queue, each saved even when another one fails.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "controls/TQuivLibraryControl.h"
#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"
#include "core/TQuivFactory.h"
#include "library/ImportState.h"
#include "library/DetachedPlaylistPartners.h"
#include "library/MainLibrary.h"
#include "library/TPlaylistManagerForm.h"
#include "mainwindow/ShortcutTexts.h"
#include "mainwindow/TCoverForm.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/radio/RadioStationTree.h"
#include "mainwindow/TScreenSaverForm.h"
#include "platform/log/Log.h"
#include "platform/video/MediaPlayerControl.h"
#include "playback/PlayQueue.h"
#include "playback/Player.h"
#include "playback/SongStart.h"
#include "playback/TMyQueue.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/app/PlayerFolders.h"
#include "tests/platform/video/support/VideoFixtures.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Five digits, a '#' and the path. The lines stand in path order on purpose: a rewritten file is
// sorted by number (2, 7, 10), so the bytes alone tell whether the close wrote it.
const QByteArray kUsage = "00010#/m/a.mp3\r\n00002#/m/b.mp3\r\n00007#/m/c.mp3\r\n";
// x.mp3 occurs twice. A rewritten file keeps its first line, 100, drops the 300 and puts 100
// before 200, leaving two entries.
const QByteArray kDurations = "00200#/m/z.mp3\r\n00100#/m/x.mp3\r\n00300#/m/x.mp3\r\n";

// A player whose queue cannot be read: saving the queue throws.
struct UnreadableQueuePlayer : DetachedPlaylistPartners {
  PlaylistQueue* Queue() override { throw std::runtime_error("queue unreadable"); }
};

// The base SetUp runs first, then the two data files are written, so they are in place before a
// test builds its window. Both contents differ from what a close would write, which makes an
// untouched file recognisable.
class CleanUpWindow : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    writeFileBytes(settings.data.file("usage.db"), kUsage);
    writeFileBytes(settings.data.file("duration.db"), kDurations);
  }

  static QString key(const char* section, const char* name) {
    return TPropertyStorage::ReadString(QString::fromLatin1(section), QString::fromLatin1(name),
                                        QStringLiteral("<none>"));
  }
  QString log() const { return Log::memory().toText(); }

  // Shown, imported and past the tick that restores the saved queue.
  static void bringUp(TMainForm& form) {
    form.FormShow();
    // The import runs on its own thread. qWaitFor keeps handling events while it waits, up to five
    // seconds, and the tick is then called by hand so the test does not depend on the timer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.Library().ImportThread() == nullptr; }, 5000));
    form.secondTimerTimer();
    ASSERT_EQ(form.Library().State().Value(), ImportState::kApplicationReady);
  }

  // The songs are looked up in the library tree by path, so the window must have finished its
  // import, as bringUp makes sure. The queue stays locked for the whole batch.
  static void queueSongs(TMainForm& form, const QStringList& paths) {
    form.Player().Queue().LockSongs();
    for (const QString& path : paths)
      form.Player().Queue().AddSongToQueue(form.libraryControl()->Tree().GetSong(path), false, true);
    form.Player().Queue().UnlockSongs();
  }
};

TEST_F(CleanUpWindow, AStartedWindowWritesItsKeysAndDataFilesInOrder) {
  TPropertyStorage::WriteString("ShortCuts", "Exit", "Ctrl+P");
  TPropertyStorage::WriteString("TMainForm", "PlayingRadio", "Old");
  CommandLineArgs = QStringLiteral("windowed");
  TMainForm form;
  form.FormShow();
  // Only a window that has started writes its keys at close, so the checks below would mean
  // nothing without this.
  ASSERT_TRUE(form.Started());
  // Left and top get different values, so swapped keys would be noticed. The offscreen monitor has
  // no window frames, so the client size equals the size set here.
  form.move(40, 30);
  form.resize(1000, 700);
  form.Player().Queue().SetCredit(3);
  form.close();

  EXPECT_TRUE(log().contains("MainForm: FormCloseQuery"));
  struct Expected {
    const char* section;
    const char* name;
    const char* value;
  };
  // "Old" and "Ctrl+P" were stored before the start: with no station played and no shortcut
  // changed, the close must leave both values as they were.
  const Expected keys[] = {
      {"TMainForm", "WindowTop", "30"},
      {"TMainForm", "WindowLeft", "40"},
      {"TMainForm", "WindowClientWidth", "1000"},
      {"TMainForm", "WindowClientHeight", "700"},
      {"TMainForm", "radioPanel_Visible", "false"},
      {"TMainForm", "Search", "false"},
      {"TMainForm", "PlayingRadio", "Old"},
      {"CreditMode", "LastCredit", "3"},
      {"ShortCuts", "Exit", "Ctrl+P"},
  };
  for (const Expected& k : keys) EXPECT_EQ(key(k.section, k.name), QString::fromLatin1(k.value)) << k.name;
  // Every known shortcut must have a stored value after the close, including those never set
  // before; only its presence is checked.
  for (const ShortcutTexts::Key& k : ShortcutTexts::Keys())
    EXPECT_NE(key("ShortCuts", k.name), QStringLiteral("<none>")) << k.name;

  EXPECT_EQ(readFileBytes(settings.data.file("usage.db")),
            "00002#/m/b.mp3\r\n00007#/m/c.mp3\r\n00010#/m/a.mp3\r\n");
  EXPECT_EQ(readFileBytes(settings.data.file("duration.db")), "00100#/m/x.mp3\r\n00200#/m/z.mp3\r\n");
  const QString text = log();
  EXPECT_TRUE(text.contains("Clearing duration cache. Count=2"));
  EXPECT_TRUE(text.contains("Creating log file <" + QDir(DATADIR).filePath("log.sil") + ">"));
  EXPECT_LT(text.indexOf("Clearing duration cache done"), text.indexOf("CleanUp done"));
}

TEST_F(CleanUpWindow, APlayedStationAndTheShownRadioPanelAreKept) {
  TPropertyStorage::WriteString("TMainForm", "PlayingRadio", "Old");
  TMainForm form;
  form.FormShow();
  // A Qt child widget counts as visible only while its parents are visible too, so the window
  // itself must be shown before the panel.
  form.show();
  auto* radioPanel = form.findChild<QWidget*>(QStringLiteral("radioPanel"));
  ASSERT_NE(radioPanel, nullptr);
  radioPanel->show();
  form.playingRadio = QStringLiteral("Jazz FM");
  form.close();
  EXPECT_EQ(key("TMainForm", "PlayingRadio"), QStringLiteral("Jazz FM"));
  EXPECT_EQ(key("TMainForm", "radioPanel_Visible"), QStringLiteral("true"));
}

// Only stations kept in the data folder are written, and only when the station tree changed.
TEST_F(CleanUpWindow, TheFavouriteStationsAreWrittenOnlyWhenTheyChanged) {
  // The odd spacing would not survive a rewrite, so equal bytes prove that the file was left
  // alone.
  const QByteArray old = "[Old]\r\nKept as it was = with odd spacing\r\n";
  const QString jazz = QDir(DATADIR).filePath("Radiostations/Jazz/jazz.pls");
  for (const bool changed : {false, true}) {
    SCOPED_TRACE(changed);
    // Each pass opens a new window after the last one closed. The flag must be false again,
    // because it holds back work such as the screensaver's queue copy.
    ApplicationClosing = false;
    const QString file = settings.data.file("RadioStations.ini");
    writeFileBytes(file, old);
    {
      TMainForm form;
      form.FormShow();
      // The old line names no file in the data folder, so the tree holds none of it.
      form.RadioStations().AddStation("Jazz", "Jazz FM", jazz);
      // Neither this path nor the "0" below lies in the data folder, so both stations are left
      // out. Rock then has no station to write and gets no section at all.
      form.RadioStations().AddStation("Jazz", "Far", "/elsewhere/far.pls");
      form.RadioStations().AddStation("Rock", "Gone", "0");
      // Set after the stations were added, so the value of this pass holds whatever adding them
      // did to the flag.
      form.RadioStationsChanged = changed;
      form.close();
    }
    EXPECT_EQ(readFileBytes(file), changed ? "[Jazz]\r\nJazz FM=" + jazz.toUtf8() + "\r\n" : old);
    // Called after the block has destroyed the window, so the second pass does not meet forms and
    // settings left from the first.
    DeleteFactory();
  }
}

TEST_F(CleanUpWindow, AWindowClosedBeforeItsFirstShowingWritesNoKeysAndKeepsTheDataFiles) {
  // The constructor reads these; values of the last run must survive unchanged.
  TPropertyStorage::WriteString("TMainForm", "FullTop", "7");
  TPropertyStorage::WriteString("TMainForm", "FullLeft", "8");
  TPropertyStorage::WriteString("CreditMode", "LastCredit", "9");
  TPropertyStorage::WriteString("ShortCuts", "Exit", "Ctrl+P");
  {
    TMainForm form;
    // Changes the stored 9 to 4 without the window ever being shown.
    form.Player().Queue().SetCredit(4);
    form.close();
    form.CleanUp();
  }
  for (const char* name : {"WindowTop", "Search", "PlayingRadio", "radioPanel_Visible"})
    EXPECT_EQ(key("TMainForm", name), QStringLiteral("<none>")) << name;
  EXPECT_EQ(key("TMainForm", "FullTop"), QStringLiteral("7"));
  EXPECT_EQ(key("TMainForm", "FullLeft"), QStringLiteral("8"));
  // Not by the exit: every change of the count is kept as it happens, started or not.
  EXPECT_EQ(key("CreditMode", "LastCredit"), QStringLiteral("4"));
  EXPECT_EQ(key("ShortCuts", "Exit"), QStringLiteral("Ctrl+P"));
  // The unsorted lines, and the doubled x.mp3 in the next file, are still there, so neither file
  // was rewritten.
  EXPECT_EQ(readFileBytes(settings.data.file("usage.db")), kUsage);
  EXPECT_EQ(readFileBytes(settings.data.file("duration.db")), kDurations);
}

TEST_F(CleanUpWindow, AnUnwritablePlayCountFileLosesNothingElse) {
  TMainForm form;
  form.FormShow();
  ASSERT_TRUE(form.Started());
  QFile::remove(settings.data.file("usage.db"));
  // A folder in place of the file makes opening it for writing fail even for a user whom file
  // permissions would not stop.
  QDir().mkpath(settings.data.file("usage.db"));
  form.Player().Queue().SetCredit(2);
  form.close();

  EXPECT_TRUE(log().contains("Error in CleanUp (usage.db)"));
  EXPECT_EQ(readFileBytes(settings.data.file("duration.db")), "00100#/m/x.mp3\r\n00200#/m/z.mp3\r\n");
  EXPECT_EQ(key("CreditMode", "LastCredit"), QStringLiteral("2"));
  EXPECT_NE(key("ShortCuts", "Exit"), QStringLiteral("<none>"));
  // Read from the file and not from memory: the log must still be written out after the play
  // counts failed.
  EXPECT_TRUE(readFileBytes(settings.data.file("log.sil")).contains("CleanUp done"));
}

TEST_F(CleanUpWindow, TheQueueAtCloseDecidesTheSavedQueueFile) {
  struct Case {
    int queued;
    bool filePresent;
    const char* expected;  // "" for no file
  };
  // An empty queue must delete an old queue file, and two songs must create one where none was.
  const Case cases[] = {{0, true, ""}, {2, false, "a.mp3,b.mp3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.queued);
    ApplicationClosing = false;
    QTemporaryDir music;
    const QStringList songs = writeOneRootLibrary(music, {QStringLiteral("a.mp3"), QStringLiteral("b.mp3")});
    const QString queueFile = settings.data.file("queue.qvp");
    {
      TMainForm form;
      bringUp(form);
      // Written only after bringUp, whose tick restores a saved queue; this way the old file is
      // met by the close and not by the restore.
      if (c.filePresent) writeFileBytes(queueFile, "/old/song.mp3\r\n");
      queueSongs(form, songs.mid(0, c.queued));
      form.close();
      // The close empties the queue, yet the file checked below holds both songs, so saving has to
      // come before emptying.
      EXPECT_EQ(form.Player().Queue().GetQueueCount(), 0);
    }
    if (QByteArray(c.expected).isEmpty()) {
      EXPECT_FALSE(QFileInfo::exists(queueFile));
    } else {
      const QByteArray saved = readFileBytes(queueFile);
      // Only the end of each path is compared, because the temporary folder in front of it differs
      // from run to run.
      for (const QByteArray& name : QByteArray(c.expected).split(','))
        EXPECT_TRUE(saved.contains("Zefra/" + name)) << saved.constData();
    }
    DeleteFactory();
  }
}

TEST_F(CleanUpWindow, AQueueSaveThatThrowsLosesNothingElse) {
  QTemporaryDir music;
  const QStringList songs = writeOneRootLibrary(music, {QStringLiteral("a.mp3"), QStringLiteral("b.mp3")});
  {
    TMainForm form;
    bringUp(form);
    queueSongs(form, songs);
    form.Player().Queue().SetCredit(5);
    UnreadableQueuePlayer failing;
    // Swapped in just before the close, so import and queueing still work with the real player and
    // only the saving of the queue meets the exception.
    GetFactory()->GetPlaylistManagerForm()->SetPartners(failing);
    form.close();
  }
  EXPECT_TRUE(log().contains("Error in CleanUp (queue): queue unreadable"));
  EXPECT_EQ(readFileBytes(settings.data.file("usage.db")),
            "00002#/m/b.mp3\r\n00007#/m/c.mp3\r\n00010#/m/a.mp3\r\n");
  EXPECT_EQ(readFileBytes(settings.data.file("duration.db")), "00100#/m/x.mp3\r\n00200#/m/z.mp3\r\n");
  EXPECT_EQ(key("CreditMode", "LastCredit"), QStringLiteral("5"));
  EXPECT_NE(key("ShortCuts", "Exit"), QStringLiteral("<none>"));
}

TEST_F(CleanUpWindow, ClosingDuringTheImportWaitsForItAndKeepsTheLibraryFiles) {
  QTemporaryDir music;
  QByteArray library;
  // Room for 100,000 lines of about 80 bytes, so the text need not be moved again and again as it
  // grows. The large number is there to keep the import busy when the close comes.
  library.reserve(100000 * 80);
  for (int i = 0; i < 100000; ++i)
    library += "Alive}|{Zefra}|{Gold}|{" + music.path().toUtf8() + "/s" + QByteArray::number(i) +
               ".mp3}|{Dance}|{2004}|{1}|{0}|{180}|{-1\r\n";
  writeMusicRoots({{QStringLiteral("Music"), music.path()}});
  writeFileBytes(settings.data.file("Library.db"), library);
  writeFileBytes(settings.data.file("Library.backup"), "old backup");
  {
    TMainForm form;
    form.FormShow();
    // No wait after FormShow: the close is meant to arrive while the import thread is still
    // running.
    form.close();
    // Checked without handling further events, so the thread must have ended within close()
    // itself.
    EXPECT_EQ(form.Library().ImportThread(), nullptr);
  }
  EXPECT_EQ(readFileBytes(settings.data.file("Library.db")), library);
  EXPECT_EQ(readFileBytes(settings.data.file("Library.backup")), "old backup");
  const QString text = log();
  // indexOf gives -1 for a missing text, which would pass the comparison below, so the line's
  // presence is asserted first.
  ASSERT_TRUE(text.contains("TImportThread Done"));
  EXPECT_LT(text.indexOf("TImportThread Done"), text.indexOf("CleanUp done"));
}

// Builds a song directly, without the library, for tests that need something to play or queue but
// no import.
TSongPtr handMadeSong(const QString& path) {
  return std::make_shared<TSong>(QStringLiteral("Clip"), QStringLiteral("Artist"), QString(), path, QString(),
                                 QString(), QString(), QStringLiteral("Pop"), 2, 3);
}

// The player is deleted at close: a video still playing then must be stopped first, so its decoder
// and its sound channel end while the widget they draw into and report to still exists.
TEST_F(CleanUpWindow, AVideoPlayingAtCloseIsStoppedBeforeItsPlayerIsDeleted) {
  QTemporaryDir media;
  const QString clip = VideoFixtures::write(media.path(), QStringLiteral("clip.mkv"), {});
  ASSERT_FALSE(clip.isEmpty());
  TMainForm form;
  form.FormShow();
  auto* player = form.findChild<MediaPlayerControl*>(QStringLiteral("WMP"));
  ASSERT_NE(player, nullptr);
  QStringList order;
  QObject::connect(player, &MediaPlayerControl::OnPlayStateChange,
                   [&](int state) { order << QStringLiteral("state %1").arg(state); });
  QObject::connect(player, &QObject::destroyed, [&] { order << QStringLiteral("deleted"); });
  form.Player().Queue().LockSongs();
  form.Player().Start().handleNormalSong(handMadeSong(clip));
  form.Player().Queue().UnlockSongs();
  ASSERT_EQ(player->playState(), MediaPlayerControl::kPlaying);
  QWidget* cover = GetFactory()->GetCoverForm();
  // Moved on screen first, so that finding it at -6000 afterwards is the work of the close.
  cover->move(100, cover->y());
  // Drops the states reported while the video started, leaving only what the close causes.
  order.clear();

  form.close();
  EXPECT_EQ(order, (QStringList{QStringLiteral("state %1").arg(MediaPlayerControl::kStopped),
                                QStringLiteral("deleted")}));
  // The window object still lives here, so the missing child shows that the close deleted the
  // player, not the window's destructor.
  EXPECT_EQ(form.findChild<MediaPlayerControl*>(QStringLiteral("WMP")), nullptr);
  EXPECT_EQ(cover->x(), -6000) << "the cover window is parked";
  EXPECT_FALSE(log().contains("Error destroying WMP"));
  EXPECT_TRUE(log().contains("CleanUp done"));
}

// The screensaver shows a copy of the main queue, taken at every change until the close begins;
// the close empties it.
TEST_F(CleanUpWindow, TheScreensaverQueueFollowsTheMainQueueUntilTheClose) {
  TMainForm form;
  form.FormShow();
  TMyQueue* copy = GetFactory()->GetScreenSaverForm()->Queue();
  const TSongPtr a = handMadeSong(settings.data.file("a.mp3"));
  const TSongPtr b = handMadeSong(settings.data.file("b.mp3"));
  PlayQueue* queue = &form.Player().Queue();
  queue->LockSongs();
  queue->AddSongToQueue(a, false, true);
  queue->AddSongToQueue(b, false, true);
  // Compared while the main queue is still locked, so the copy has to be made by the change itself
  // and not by the later unlock.
  EXPECT_EQ(copy->DisplayedSongs(), (QList<TSongPtr>{a, b}));
  queue->RemoveFromQueue(a);
  EXPECT_EQ(copy->DisplayedSongs(), (QList<TSongPtr>{b}));
  queue->UnlockSongs();

  // Set by hand to hold the program at the moment when a close has begun but the queues still
  // exist. It is taken back below so the real close starts from the normal state.
  ApplicationClosing = true;
  queue->LockSongs();
  queue->AddSongToQueue(a, false, true);
  queue->UnlockSongs();
  EXPECT_EQ(copy->DisplayedSongs(), (QList<TSongPtr>{b})) << "no copy once the close began";
  ApplicationClosing = false;
  form.close();
  // The copy still held b before the close, so the empty list comes from the close.
  EXPECT_TRUE(copy->DisplayedSongs().isEmpty());
}

}  // namespace
