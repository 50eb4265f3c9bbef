// The remote commands on the real main window, driven by clients on loopback
// sockets: a remote pick is queued, pushed to every client and played, the
// playing song is pushed when it starts and when it is forgotten, the volume
// moves as its slider does, and every action reaches the window's handler,
// the shutdown without the exit password.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/OptionCaptions.h"
#include "core/ShowMessageDialog.h"
#include "core/TOptionListModel.h"
#include "core/TQuivFactory.h"
#include "network/remote/TRemoteControlled.h"
#include "playback/AudioValues.h"
#include "settings/AccessPasswords.h"
#include "settings/TPasswordNeededForm.h"
#include "settings/TSettingsForm.h"
#include "tests/app/LibraryWindowFixture.h"
#include "tests/network/RawClient.h"

namespace {

// Runs the main window and its remote server inside the test process, so a request from a
// RawClient can be checked both by its reply and by what it did to the window, the queue and the
// log. A timer answers the message boxes meanwhile, since a modal box opened by a command would
// otherwise hold the test up with nobody there to close it.
class RemoteCommandsWindow : public LibraryWindowFixture {
 protected:
  void SetUp() override {
    LibraryWindowFixture::SetUp();
    previousPower_ = qgetenv("QORVANE_POWER");
    // With this value the power-off of the Shutdown action shows up as a "Power: recorded" log
    // line, which the action test looks for. It has to be set before a window exists that could
    // act on it.
    qputenv("QORVANE_POWER", "record");
    // The exit password window is refused, every other box gets its default button (Yes, OK).
    QObject::connect(&answerer_, &QTimer::timeout, [this] {
      // The password window is looked for before the general case, because it must be refused with
      // Escape and noted, not answered with its default button.
      TPasswordNeededForm* password = GetFactory()->GetPasswordNeededForm();
      if (password->isVisible()) {
        passwordAsked = true;
        QTest::keyClick(password->findChild<QLineEdit*>(QStringLiteral("passwordEdit")), Qt::Key_Escape);
      } else if (QApplication::activeModalWidget()) {
        AnswerOpenDialogs();
      }
    });
    // A modal box runs its own event loop, in which this timer still fires, so a box is answered
    // about 20 ms after it opens even while the test's own code is blocked behind it.
    answerer_.start(20);
  }
  void TearDown() override {
    // Stopped before the base tear-down, so that no further timeout asks the factory for the
    // password window while things are being taken apart.
    answerer_.stop();
    // A null value means the variable was not set at all, which differs from set but empty; each
    // state is put back as it was.
    if (previousPower_.isNull()) {
      qunsetenv("QORVANE_POWER");
    } else {
      qputenv("QORVANE_POWER", previousPower_);
    }
    LibraryWindowFixture::TearDown();
  }

  // The ready window's server: the port it listens on.
  static quint16 serverPort() {
    // A running server is preferred; only without one is the factory asked for it. With neither
    // the result is 0, which no listening server has as its port, so tests can assert on it.
    TRemoteControlled* server = GetFactory()->RunningRemoteController();
    if (!server) server = GetFactory()->GetRemoteController();
    return server ? server->ServerPort() : 0;
  }
  // One request and its whole reply, picked out of the pushes that every client gets besides.
  static QByteArray ask(RawClient& client, const QByteArray& request) { return client.ask(request, kWaitMs); }
  // One line of a GetQueue reply, where n is the place in the queue counted from 1: "Zefra;Gold;1.
  // Alive;" and then the file path and a line end.
  static QByteArray queueRow(const TSongPtr& song, int n) {
    return (song->GetArtist() + ';' + song->GetAlbum() + ';' + QString::number(n) + ". " + song->GetTitle() +
            ';' + song->GetFileName() + "\r\n")
        .toUtf8();
  }
  // Unlike a queue row this has no number before the title, and it ends in a semicolon without a
  // line end.
  static QByteArray nowPlayingRow(const TSongPtr& song) {
    return (song->GetArtist() + ';' + song->GetAlbum() + ';' + song->GetTitle() + ';' + song->GetFileName() +
            ';')
        .toUtf8();
  }
  // Counts the log lines that record entry into a method. The line end in the pattern keeps a
  // longer name that merely starts with the same letters from being counted.
  static int entered(const QString& method) {
    return int(Log::memory().toText().count(QRegularExpression(QStringLiteral(" Enter +%1\\n").arg(method))));
  }
  static bool logged(const QString& text) { return Log::memory().toText().contains(text); }

  // Set by the timer and not cleared again, so one check late in a test covers everything that ran
  // before it.
  bool passwordAsked = false;

 private:
  QTimer answerer_;
  QByteArray previousPower_;
};

TEST_F(RemoteCommandsWindow, ARemotePickIsPushedToEveryClientThenPlaysAndItsStartIsPushed) {
  writeLibrary({QStringLiteral("Alive"), QStringLiteral("Bright")});
  TMainForm form;
  form.ShowMainWindow();
  startUp(form);
  const quint16 port = serverPort();
  ASSERT_NE(port, 0);
  RawClient picker(port);
  RawClient watcher(port, "127.0.0.2");
  // Both clients get a reply before the pick is made, so the server already knows both connections
  // when it pushes.
  ASSERT_EQ(ask(watcher, "GetQueue"), "GetQueue\r\n;EMPTY;\r\n;DONE;");
  ASSERT_EQ(ask(picker, "GetNowPlayingSong"), "GetNowPlayingSong\r\n;NO CURRENT SONG;\r\n;DONE;");
  const TSongPtr song = form.libraryControl()->Tree().GetSong(paths.at(0));
  ASSERT_TRUE(song);

  watcher.received.clear();
  EXPECT_EQ(ask(picker, "AddToQueue;Zefra;Gold;Alive;" + paths.at(0).toUtf8()),
            "AddToQueue\r\nCommand done;DONE;");
  const QByteArray pushed = "GetQueue\r\n" + queueRow(song, 1) + ";DONE;";
  // Unasked, to both clients: once as the pick waits for its scan, again on its admission.
  ASSERT_TRUE(watcher.readUntil(pushed, 1));
  // The reply and the first push come before the song is admitted; waiting here keeps the event
  // loop running until the queue holds it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.Player().Queue().Songs().size() == 1; }, kWaitMs));
  EXPECT_TRUE(watcher.readUntil(pushed, 2)) << watcher.received.constData();
  // An exact match: the two pushes are identical, the song being number 1 both times, and nothing
  // else was sent to this client.
  EXPECT_EQ(watcher.received, pushed + pushed);
  // The path alone is enough to name a song, and a second pick of the same file is refused by text
  // in an otherwise normal reply.
  EXPECT_EQ(ask(picker, "AddToQueue;" + paths.at(0).toUtf8()), "AddToQueue\r\nSong already in queue!;DONE;");

  watcher.received.clear();
  playAtTheTick(form, paths.at(0));
  ASSERT_TRUE(watcher.readUntil("GetNowPlayingSong\r\n")) << watcher.received.constData();
  // Two closing marks mean that both pushes, the playing song and the queue, are complete. Their
  // contents are then looked for separately, so their order does not matter.
  ASSERT_TRUE(watcher.readUntil(";DONE;", 2));
  EXPECT_TRUE(watcher.received.contains("GetNowPlayingSong\r\n" + nowPlayingRow(song)))
      << watcher.received.constData();
  EXPECT_TRUE(watcher.received.contains("GetQueue\r\n;EMPTY;\r\n;DONE;"))
      << "the queue emptied as it started";

  // The reset forgets the playing song: every client hears of it.
  watcher.received.clear();
  EXPECT_EQ(ask(picker, "Command;Reset"), "Command\r\n;DONE;");
  form.secondTimerTimer();
  EXPECT_TRUE(watcher.readUntil("GetNowPlayingSong\r\n;NO CURRENT SONG;\r\n;DONE;"))
      << watcher.received.constData();
  form.CleanUp();
}

TEST_F(RemoteCommandsWindow, ChangeVolumeMovesThePlaybackSliderAndOutOfRangeChangesNothing) {
  writeLibrary({QStringLiteral("Alive")});
  TMainForm form;
  form.ShowMainWindow();
  startUp(form);
  RawClient client(serverPort());
  AudioValues& values = *GetFactory()->GetSettingsForm()->audioValues();
  // Compared with the slider's own position, because the test does not set a starting volume.
  EXPECT_EQ(ask(client, "GetVolume"),
            "GetVolume\r\n" + QByteArray::number(values.Position(AudioValues::Playback)) + ";DONE;");
  EXPECT_EQ(ask(client, "ChangeVolume;55"), "ChangeVolume\r\n;DONE;");
  EXPECT_EQ(values.Position(AudioValues::Playback), 55);
  // A number outside the range gets the same reply as an accepted one, so only the unchanged 55
  // shows that it was ignored. Text that is no number gets an error instead.
  for (const QByteArray& outside : {QByteArray("150"), QByteArray("-5")}) {
    EXPECT_EQ(ask(client, "ChangeVolume;" + outside), "ChangeVolume\r\n;DONE;");
    EXPECT_EQ(values.Position(AudioValues::Playback), 55) << outside.constData();
  }
  EXPECT_EQ(ask(client, "GetVolume"), "GetVolume\r\n55;DONE;");
  EXPECT_EQ(ask(client, "ChangeVolume;abc"), "ChangeVolume\r\nError: Invalid request!;DONE;");
  form.CleanUp();
}

TEST_F(RemoteCommandsWindow, EachActionReachesTheWindowsHandlerAndTheShutdownAsksNoPassword) {
  writeLibrary({QStringLiteral("Alive"), QStringLiteral("Bright")});
  TMainForm form;
  form.ShowMainWindow();
  startUp(form);
  TOptionListModel& options = *GetFactory()->GetSettingsForm()->propertyList();
  options.setRowChecked(options.FindProperty(OptionCaption::kPasswordProtectExit), true);
  TPropertyStorage::WriteString(QStringLiteral("TMainForm"), AccessPasswords::KeyOf(AccessLock::Exit),
                                QStringLiteral("1234"));
  RawClient client(serverPort());
  // The reset waits for a tick that holds the loop: the timer runs again from here on.
  form.secondTimerTimer();
  // The order matters: Random10 fills the queue that Clear then has to empty, and Shutdown comes
  // last. Each check runs right after the reply without waiting, on a log cleared just before the
  // request.
  const struct {
    const char* action;
    std::function<bool()> reached;
  } cases[] = {
      {"Random10",
       [&] {
         return entered("RandomSelect10ActionExecute") == 1 && form.Player().Queue().GetQueueCount() > 0;
       }},
      {"Clear", [&] { return form.Player().Queue().GetQueueCount() == 0; }},
      {"PlayNextSong", [&] { return entered("StopCurrentSong") == 1; }},
      {"PauseSong", [&] { return entered("DoPause") == 1; }},
      {"PlayPrevSong", [&] { return logged(QStringLiteral("Play Previous song called")); }},
      {"Reset", [&] { return logged(QStringLiteral("Reset playlist")); }},
      {"Sleep", [&] { return form.lastHint.text == QStringLiteral("Computer closes in 10 minutes"); }},
      {"Shutdown", [&] { return logged(QStringLiteral("Power: recorded poweroff countdown=")); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    Log::memory().clear();
    EXPECT_EQ(ask(client, QByteArray("Command;") + c.action), "Command\r\n;DONE;");
    EXPECT_TRUE(c.reached()) << qPrintable(Log::memory().toText().right(2000));
  }
  EXPECT_FALSE(passwordAsked);
  EXPECT_EQ(ask(client, "PlaylistCommand;Random10"), "PlaylistCommand\r\n;DONE;");
  // The log was last cleared before Shutdown, so this single entry belongs to the PlaylistCommand
  // request.
  EXPECT_EQ(entered("RandomSelect10ActionExecute"), 1);

  client.received.clear();
  // Sent with its own closing mark and not through ask, because the server closes the connection
  // after the echo line and no ";DONE;" comes back.
  ASSERT_TRUE(client.send("Command;Disconnect;DONE;"));
  EXPECT_TRUE(client.waitClosed());
  EXPECT_TRUE(client.received.endsWith("Command\r\n")) << client.received.constData();
  form.CleanUp();
}

// A phone plays a song at once, reads its cover, lists the saved playlists and queues one: all
// through the real window, its playlist files and its cover cache.
TEST_F(RemoteCommandsWindow, PlayNowSendsTheCoverAndQueuesASavedPlaylist) {
  writeLibrary({QStringLiteral("Alive"), QStringLiteral("Bright"), QStringLiteral("Calm")});
  QImage cover(600, 400, QImage::Format_RGB32);
  cover.fill(Qt::darkGreen);
  ASSERT_TRUE(cover.save(music.filePath(QStringLiteral("Zefra/Zefra.jpg")), "JPG"));
  const QString playlists = settings.data.file(QStringLiteral("playlists"));
  QDir().mkpath(playlists);
  // The playlist names Calm before Bright, the reverse of the library order, so the later checks
  // can tell that the file's order is kept.
  writeFileBytes(playlists + QStringLiteral("/Party.qvp"),
                 ("Music;;Zefra/Calm.mp3\r\nMusic;;Zefra/Bright.mp3\r\n"));
  // The lower-case name shows the sorting: chill is listed before Party, although a plain byte
  // comparison would put the capital first.
  writeFileBytes(playlists + QStringLiteral("/chill.qvp"), "");
  TMainForm form;
  form.ShowMainWindow();
  startUp(form);
  RawClient client(serverPort());

  EXPECT_EQ(ask(client, "GetNowPlayingCover"), "GetNowPlayingCover\r\n;DONE;");
  EXPECT_EQ(ask(client, "PlaySongNow;Zefra;Gold;Alive;" + paths.at(0).toUtf8()), "PlaySongNow\r\nCommand done;DONE;");
  playAtTheTick(form, paths.at(0));
  const QByteArray reply = ask(client, "GetNowPlayingCover");
  ASSERT_TRUE(reply.startsWith("GetNowPlayingCover\r\n\xFF\xD8")) << reply.left(40).toHex().constData();
  // The echo line takes 20 bytes and the closing ";DONE;" 6, so the picture is what lies between
  // them: the reply's size less 26, starting at byte 20.
  const QImage sent = QImage::fromData(reply.mid(20, reply.size() - 26), "JPG");
  EXPECT_EQ(sent.size(), QSize(270, 270));
  // JPEG is lossy, so the green of 128 may come back slightly changed; 119 to 137 pass.
  EXPECT_LT(qAbs(qGreen(sent.pixel(100, 100)) - qGreen(QColor(Qt::darkGreen).rgb())), 10);

  EXPECT_EQ(ask(client, "GetPlaylists"), "GetPlaylists\r\nchill\r\nParty\r\n;DONE;");
  EXPECT_EQ(ask(client, "GetSongsInPlaylist;Party"),
            "GetSongsInPlaylist\r\nParty\r\nZefra;Gold;Calm;" + paths.at(2).toUtf8() + "\r\nZefra;Gold;Bright;" +
                paths.at(1).toUtf8() + "\r\n;DONE;");
  EXPECT_EQ(ask(client, "GetSongsInPlaylist;../Party"), "GetSongsInPlaylist\r\n../Party\r\n;DONE;");
  EXPECT_EQ(ask(client, "PlayAllInPlaylist;Party;InOrder"), "PlayAllInPlaylist\r\nCommand done;DONE;");
  ASSERT_TRUE(QTest::qWaitFor([&] { return queuedPaths(form).size() == 2; }, kWaitMs));
  EXPECT_EQ(queuedPaths(form), (QStringList{paths.at(2), paths.at(1)}));

  // Played next: first in the queue.
  EXPECT_EQ(ask(client, "PlayAsNextSong;Zefra;Gold;Bright;" + paths.at(1).toUtf8()),
            "PlayAsNextSong\r\nCommand done;DONE;");
  // Bright was already second in the queue. It moves to the front instead of being refused or
  // queued twice, so Calm, Bright becomes Bright, Calm.
  EXPECT_EQ(queuedPaths(form), (QStringList{paths.at(1), paths.at(2)}));
  EXPECT_EQ(ask(client, "Search;cal"), "Search\r\nZefra;Gold;Calm;" + paths.at(2).toUtf8() + "\r\n;DONE;");
  form.CleanUp();
}

// The remote picks count against the queue size the settings dialog shows now, before any save; 0 takes
// every pick.
class RemoteQueueSizeWindow : public RemoteCommandsWindow, public ::testing::WithParamInterface<int> {};

TEST_P(RemoteQueueSizeWindow, ThePicksBeyondTheDialogsQueueSizeAreRefused) {
  const int size = GetParam();
  writeLibrary({QStringLiteral("Alive"), QStringLiteral("Bright"), QStringLiteral("Calm")});
  TMainForm form;
  form.ShowMainWindow();
  startUp(form);
  GetFactory()->GetSettingsForm()->findChild<QSpinBox*>(QStringLiteral("queueSize"))->setValue(size);
  const quint16 port = serverPort();
  ASSERT_NE(port, 0);
  RawClient picker(port);
  for (int i = 0; i < paths.size(); ++i) {
    // With size 2, picks 0 and 1 are taken and pick 2 is refused. With size 0 this is false for
    // every pick.
    const bool full = size > 0 && i >= size;
    EXPECT_EQ(ask(picker, "AddToQueue;" + paths.at(i).toUtf8()),
              full ? QByteArray("AddToQueue\r\nQueue is full!;DONE;")
                   : QByteArray("AddToQueue\r\nCommand done;DONE;"))
        << "pick " << i;
    const int queued = full ? size : i + 1;
    // Each pick must be counted before the next is sent. After a refusal the count has to stay at
    // the limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.Player().Queue().GetQueueCount() == queued; }, kWaitMs))
        << "pick " << i;
  }
  form.CleanUp();
}

// No limit, a refusal from the second pick on, and a refusal of the third pick only.
INSTANTIATE_TEST_SUITE_P(Sizes, RemoteQueueSizeWindow, ::testing::Values(0, 1, 2));

}  // namespace
