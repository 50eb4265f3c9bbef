// The jukebox assembled headless: its library with its partners, passwords, playback and remote
// targets wired to each other, on the "No sound" engine with a virtual clock; only the screen, the
// window's lists and tick, the password prompt and the power commands are fakes.

#include "jukebox/Jukebox.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "controls/TQuivLibraryControl.h"
#include "core/TQuivFactory.h"
#include "jukebox/JukeboxRemoteTargets.h"
#include "jukebox/PowerCommands.h"
#include "jukebox/partners/JukeboxEditPartners.h"
#include "library/DuplicatesPartner.h"
#include "library/ImportState.h"
#include "library/MainLibrary.h"
#include "library/PlaylistPartners.h"
#include "playback/AudioValues.h"
#include "playback/PlayQueue.h"
#include "playback/QueueSizeValue.h"
#include "settings/AccessPasswordPrompt.h"
#include "settings/AccessPasswords.h"
#include "settings/TSettingsForm.h"
#include "tests/jukebox/RecordingLibraryViews.h"
#include "tests/playback/AudioEngineFixture.h"
#include "tests/playback/FakePlayerTicks.h"
#include "tests/playback/FakePlayerWindow.h"
#include "tests/support/ScriptedMediaPlayer.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Answers every password question with an empty optional, so the passwords can be opened with no
// dialog and no user at the screen.
struct SilentPrompt : AccessPasswordPrompt {
  std::optional<QString> AskPassword() override { return std::nullopt; }
  void FocusBack() override {}
};

// Two separate counters let a case demand exactly one call of its own command and none of the
// other, which would show a mix-up between the two.
struct CountedPower : PowerCommands {
  int shutdowns = 0;
  int sleeps = 0;
  void DoShutdown() override { ++shutdowns; }
  void DoSleep() override { ++sleeps; }
};

class JukeboxTest : public AudioEngineTest {
 protected:
  // The order matters: the base fixture comes first, then the library and the passwords, then the
  // player and its remote targets. The import state is set last, and the import state case below
  // expects to find exactly this value.
  void SetUp() override {
    AudioEngineTest::SetUp();
    browser->resize(400, 600);
    dialog = std::make_unique<TSettingsForm>();
    library = jukebox.OpenLibrary(*browser, *dialog, views, views, *GetFactory());
    jukebox.OpenPasswords(prompt);
    openPlayer();
    library->State().SetImportState(ImportState::kApplicationReady);
  }

  // (Re)opens the player and the remote targets that go with it.
  void openPlayer() {
    // Without this reset the old player would still be alive while the new one opens, because an
    // assignment evaluates its right side before it lets go of the old value.
    player.reset();
    player = jukebox.OpenPlayer(screen, ticks, *engine, values, queueSize, &video, *GetFactory());
    // The tests look at the queue's lists themselves.
    player->StepAdmissionByHand();
    // The jukebox hands out a reference, so this is only a borrowed pointer. It is taken anew with
    // each player, and one kept from before this call must not be used.
    remote = &jukebox.OpenRemoteTargets(*browser, queueSize, power);
  }

  // A file that can't be opened reads as the word "missing" and not as empty bytes, so an
  // expectation can tell no file from an empty one. The play count table uses the same word for
  // its starting state.
  static QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
  }

  void TearDown() override {
    // The holds end the parts as the window's destruction does: the player first.
    player.reset();
    library.reset();
    dialog.reset();
    // The library and the player were both opened with this factory, so it goes after them.
    DeleteFactory();
    AudioEngineTest::TearDown();
  }

  // The title also becomes the file's name, so it must be usable as one, and two songs in a test
  // need different titles to get files of their own.
  TSongPtr song(const QString& title) {
    const QString path = writeSong(title + QStringLiteral(".wav"), 3.0, 0.5, 0.5);
    return std::make_shared<TSong>(title, QStringLiteral("Artist"), QStringLiteral("Album"), path,
                                   QStringLiteral("Rock"), QStringLiteral("2001"), QStringLiteral("1"),
                                   QStringLiteral("Pop"), 3, 3);
  }

  ScopedProcessValues processValues;
  ScopedDataDir dataDir;
  QWidget browserParent;
  // Owned by the parent widget above, so nothing here deletes it.
  TQuivLibraryControl* browser = new TQuivLibraryControl(&browserParent);
  std::unique_ptr<TSettingsForm> dialog;
  RecordingLibraryViews views;
  SilentPrompt prompt;
  FakePlayerWindow screen;
  FakePlayerTicks ticks;
  AudioValues values;
  QueueSizeValue queueSize;
  ScriptedMediaPlayer video;
  CountedPower power;
  // Declared after the screen, values, video and power objects it is given, because members are
  // destroyed in reverse order and the jukebox has to go before them.
  Jukebox jukebox;
  OpenedPart<MainLibrary> library;
  OpenedPart<Player> player;
  JukeboxRemoteTargets* remote = nullptr;
};

// All rows run on one jukebox, so songs queued by earlier rows stay. Each row therefore looks for
// its own song, never for a queue length.
TEST_F(JukeboxTest, RemoteCommandsReachThePartsTheJukeboxOwns) {
  struct Case {
    const char* name;
    std::function<void(RemoteTargets&, const TSongPtr&)> command;
    std::function<bool(Jukebox&, const CountedPower&, const TSongPtr&)> done;
  };
  const Case cases[] = {
      {"a song queued waits for its scan in the player's queue",
       [](RemoteTargets& r, const TSongPtr& s) { r.AddToQueue(s); },
       [](Jukebox& j, const CountedPower&, const TSongPtr& s) {
         return j.Player().Queue().PendingSongs().contains(s);
       }},
      {"a song to play right away is the player's next",
       [](RemoteTargets& r, const TSongPtr& s) { r.PlayRightAway(s); },
       [](Jukebox& j, const CountedPower&, const TSongPtr& s) {
         return j.Player().Start().State().playRightAwaySong == s;
       }},
      {"the import state is the library's", [](RemoteTargets&, const TSongPtr&) {},
       [](Jukebox& j, const CountedPower&, const TSongPtr&) {
         // The second comparison pins the value that SetUp stored. Equality alone would also hold
         // if both sides still had some starting value.
         return j.RemoteTargets().GetImportState() == j.Library().State().GetImportState() &&
                j.Library().State().GetImportState() == ImportState::kApplicationReady;
       }},
      {"shutdown goes to the power commands", [](RemoteTargets& r, const TSongPtr&) { r.Shutdown(); },
       [](Jukebox&, const CountedPower& p, const TSongPtr&) { return p.shutdowns == 1 && p.sleeps == 0; }},
      {"sleep goes to the power commands", [](RemoteTargets& r, const TSongPtr&) { r.Sleep(); },
       [](Jukebox&, const CountedPower& p, const TSongPtr&) { return p.sleeps == 1 && p.shutdowns == 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The counts are zeroed by assignment because the remote targets were given this very object.
    // A count of 1 then belongs to this row alone.
    power = CountedPower();
    // The first eight letters name the file, such as "a song q" and "a song t", so a new row needs
    // a beginning that differs from the others.
    const TSongPtr pick = song(QString::fromLatin1(c.name).left(8));
    c.command(*remote, pick);
    EXPECT_TRUE(c.done(jukebox, power, pick));
  }
}

TEST_F(JukeboxTest, APlayIsCountedInTheJukeboxListsAndSeenByTheRemoteClients) {
  const TSongPtr first = song(QStringLiteral("First"));
  ASSERT_EQ(jukebox.UsageList().Count(), 0);
  jukebox.Player().Start().handleNormalSong(first);
  ASSERT_TRUE(jukebox.Player().Start().State().songPlaying);
  advance(50);

  EXPECT_EQ(jukebox.UsageList().Count(), 1);
  EXPECT_EQ(jukebox.UsageList().Strings(0), first->GetFileName());
  // The jukebox's list and the player's counts are asked separately, and both must have the song
  // at index 0 after this single play.
  EXPECT_EQ(jukebox.Player().Start().Counts().IndexOf(first->GetFileName()), 0);
  EXPECT_EQ(remote->CurrentSong(), first);
  EXPECT_GT(remote->SecondsLeft(), 0);
}

// The flag must be cleared by the remote command itself, before the song starts. That is why it is
// checked between the queueing and the play.
TEST_F(JukeboxTest, ARemotePickOfASongThePlayerOnceChoseItselfIsCountedAsTheGuests) {
  struct Case {
    const char* name;
    std::function<void(RemoteTargets&, const TSongPtr&)> command;
  };
  const Case cases[] = {
      {"one song queued", [](RemoteTargets& r, const TSongPtr& s) { r.AddToQueue(s); }},
      {"a playlist's songs queued", [](RemoteTargets& r, const TSongPtr& s) { r.AddSongsToQueue({s}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TSongPtr pick = song(QString::fromLatin1(c.name).left(12));
    pick->SetRandomSong(true);  // as the player's own choice of an earlier hour left it
    c.command(*remote, pick);
    ASSERT_TRUE(jukebox.Player().Queue().PendingSongs().contains(pick));
    EXPECT_FALSE(pick->IsRandomSong());
    jukebox.Player().Start().handleNormalSong(pick);
    // Any index will do, since the first row's play is still in the counts when the second row
    // runs.
    EXPECT_GE(jukebox.Player().Start().Counts().IndexOf(pick->GetFileName()), 0) << "the play went uncounted";
  }
}

// SetUp has already opened one player, so even the first row checks a partner against a
// replacement.
TEST_F(JukeboxTest, TheLibrarysPartnersFollowThePlayerOpenedLast) {
  struct Case {
    const char* name;
    std::function<bool(Jukebox&, const TSongPtr&)> seesPlay;
  };
  const Case cases[] = {
      {"the library's edits, made before any player",
       [](Jukebox& j, const TSongPtr& s) { return j.EditPartners().IsCurrentSong(s); }},
      {"the duplicates finder's",
       [](Jukebox& j, const TSongPtr& s) { return j.Duplicates().IsCurrentSong(s); }},
      {"the playlist manager's",
       [](Jukebox& j, const TSongPtr& s) { return j.Playlists().PlayedFiles().contains(s->GetFileName()); }},
  };
  const TSongPtr tune = song(QStringLiteral("Tune"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh player each time: the one that played before has gone. The counts are the jukebox's
    // and outlive it, so they are emptied here.
    openPlayer();
    jukebox.UsageList().Clear();
    // The same tune is played in every row, so a partner still answering from the previous row
    // would fail here, before the play.
    EXPECT_FALSE(c.seesPlay(jukebox, tune));
    jukebox.Player().Start().handleNormalSong(tune);
    ASSERT_TRUE(jukebox.Player().Start().State().songPlaying);
    advance(50);
    EXPECT_TRUE(c.seesPlay(jukebox, tune));
  }
}

TEST_F(JukeboxTest, ThePlayCountFileComesBackWithThePlayUnlessItWasNotReadWhole) {
  const TSongPtr tune = song(QStringLiteral("Tune"));
  const QByteArray path = tune->GetFileName().toUtf8();
  struct Case {
    const char* name;
    QByteArray before;  // "missing": no file
    QByteArray after;
    bool written;
  };
  // A count line is five digits, a hash, the path and CR LF. One play turns 00004 into 00005, and
  // a song without a line starts at 00001.
  const Case cases[] = {
      {"a count read is raised by the play", "00004#" + path + "\r\n", "00005#" + path + "\r\n", true},
      {"without a file the play alone is written", "missing", "00001#" + path + "\r\n", true},
      {"a file with a binary line is kept as it was", "00004#" + path + "\r\n\x01\x02\x03\r\n",
       "00004#" + path + "\r\n\x01\x02\x03\r\n", false},
  };
  const QString usageFile = dataDir.file(QStringLiteral("usage.db"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(usageFile);
    if (c.before != "missing") writeFileBytes(usageFile, c.before);
    openPlayer();
    // Read after the row's file is in place. The counts outlive the player, so the second row's
    // 00001 also shows that nothing of the first row's 00005 is carried over.
    jukebox.ReadListFiles();
    jukebox.Player().Start().handleNormalSong(tune);
    ASSERT_TRUE(jukebox.Player().Start().State().songPlaying);
    EXPECT_EQ(jukebox.WriteUsageFile(), c.written);
    EXPECT_EQ(fileBytes(usageFile), c.after);
  }
}

TEST_F(JukeboxTest, ThePlayCountsOutliveThePlayerAndAreWrittenAfterIt) {
  const TSongPtr tune = song(QStringLiteral("Tune"));
  const QString usageFile = dataDir.file(QStringLiteral("usage.db"));
  QFile::remove(usageFile);
  openPlayer();
  jukebox.ReadListFiles();
  jukebox.Player().Start().handleNormalSong(tune);
  ASSERT_TRUE(jukebox.Player().Start().State().songPlaying);
  // The remote targets go with the player, so the pointer is dropped before the player ends.
  remote = nullptr;
  player.reset();

  EXPECT_EQ(jukebox.UsageList().Count(), 1);
  EXPECT_TRUE(jukebox.WriteUsageFile());
  EXPECT_EQ(fileBytes(usageFile), "00001#" + tune->GetFileName().toUtf8() + "\r\n");
}

}  // namespace
