/*
 * Drives the playlist form through saving, loading, random drawing and queueing, and checks the
 * files, messages and song lists that come out. The tests share a fixture that supplies the
 * library songs, the queue, the folders and the recorded messages and beeps. A typical test makes
 * library songs, writes or saves a list file, reads it back through the form and compares song
 * pointers, so a copy with the same path would not pass. The saved queue has its own file in a
 * longer format, which a restore deletes once it has succeeded.
 */
#include "library/TPlaylistManagerForm.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"
#include "platform/log/Log.h"
#include "tests/library/PlaylistManagerFixture.h"
#include "tests/playback/QueueFixture.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TextFileForms.h"

using queuetest::titlesOf;

namespace {

using PlaylistManager = playlisttest::PlaylistManagerFixture;

TEST_F(PlaylistManager, SavedPlaylistReadsBackAsTheSameLibrarySongs) {
  const TSongPtr drive = librarySong("Zefra/Gold/01 Night Drive.mp3");
  const TSongPtr shorter = librarySong("y.mp3", 100, "Mus");
  // Seven folders of 213 letters and a slash give 7 × 214 = 1,498 characters, and "z.mp3" adds
  // five. A single folder name stays under the usual 255-character limit of file systems, so it is
  // the whole line that is long.
  const QString longPart = (QString(213, QLatin1Char('d')) + "/").repeated(7) + "z.mp3";  // 1,503 characters
  const TSongPtr deep = librarySong(longPart);
  const QByteArray bytes = savePlaylist("Evening", {drive, shorter, deep});
  // A line is the root's name, ";;" and the path below that root, so the same relative path under
  // "Music" and "Mus" stays distinct.
  EXPECT_EQ(bytes,
            "Music;;Zefra/Gold/01 Night Drive.mp3\r\nMus;;y.mp3\r\nMusic;;" + longPart.toUtf8() + "\r\n");
  const QList<TSongPtr> songs = form.GetPlaylist("Evening", true);
  ASSERT_EQ(songs.size(), 3);
  EXPECT_EQ(songs[0], drive);
  EXPECT_EQ(songs[1], shorter);
  EXPECT_EQ(songs[2], deep);
  // Library songs must be found by look-up; a count above zero would mean that a song was built
  // from its file instead.
  EXPECT_EQ(songsFromFiles, 0);
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PlaylistManager, LinesOfUnknownRootsOrMissingFilesGiveNoSongAndNoMessage) {
  const TSongPtr known = librarySong("a.mp3");
  writeFileBytes(roots.path() + "/loose.mp3", "");
  // Four lines, two songs: the first names an unknown root and the second a missing file. The last
  // is a full path outside the library, which still gives a song because the file exists.
  writeFileBytes(DATADIR + "/PlaylistManager.qvp", "Nope;;x.mp3\r\nMusic;;gone.mp3\r\nMusic;;a.mp3\r\n" +
                                                       roots.path().toUtf8() + "/loose.mp3\r\n");
  const QList<TSongPtr> songs = form.GetPlaylist("PlaylistManager", false);
  ASSERT_EQ(songs.size(), 2);
  EXPECT_EQ(songs[0], known);
  EXPECT_EQ(songs[1]->GetFileName(), roots.path() + "/loose.mp3") << "an existing file is made a song";
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PlaylistManager, SavingOverAPlaylistKeepsThePreviousContentAsBackup) {
  const TSongPtr a = librarySong("a.mp3"), b = librarySong("b.mp3"), c = librarySong("c.mp3");
  savePlaylist("Mix", {a});
  const QByteArray second = savePlaylist("Mix", {b});
  // The backup goes one save deep. After saving a, b and c in turn, Mix.qvp holds c, Mix.BAK holds
  // b, and a is gone.
  EXPECT_EQ(readFileBytes(TPlaylistManagerForm::PlaylistsFolder() + "/Mix.BAK"), "Music;;a.mp3\r\n");
  savePlaylist("Mix", {c});
  EXPECT_EQ(readFileBytes(TPlaylistManagerForm::PlaylistsFolder() + "/Mix.BAK"), second);
  EXPECT_EQ(readFileBytes(TPlaylistManagerForm::PlaylistsFolder() + "/Mix.qvp"), "Music;;c.mp3\r\n");
  EXPECT_EQ(playlistFolderEntries(), (QStringList{"Mix.BAK", "Mix.qvp"})) << "no temporary file is left";
}

TEST_F(PlaylistManager, NamesThatNameNoPlaylistSaveNothing) {
  const TSongPtr a = librarySong("a.mp3");
  struct Case {
    QString name;
    bool refusedWithMessage;
  };
  // "0", empty and blank names are passed over silently, as if no name had been given. Names with
  // a separator, a control character or a leading dot are refused with one message.
  const QList<Case> cases = {{"0", false},   {"", false},         {"   ", false},
                             {"../x", true}, {"a/b", true},       {"a\\b", true},
                             {"..", true},   {"tab\tname", true}, {".hidden", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    messages.clear();
    savePlaylist(c.name, {a});
    EXPECT_TRUE(playlistFolderEntries().isEmpty());
    // A file written through "../x" would land outside the playlist folder and be absent from its
    // listing, so the data folder is checked too.
    EXPECT_FALSE(QFile::exists(DATADIR + "/x.qvp"));
    EXPECT_EQ(messages.size(), c.refusedWithMessage ? 1 : 0);
  }
}

TEST_F(PlaylistManager, AFailedSaveIsReportedAndKeepsTheFilesItFound) {
  const TSongPtr a = librarySong("a.mp3"), b = librarySong("b.mp3"), c = librarySong("c.mp3");
  savePlaylist("Busy", {a});
  const QByteArray first = savePlaylist("Busy", {b});
  // A folder stands where the save would write its new content, and the folder inside it keeps it
  // from being removed as an empty one.
  QDir().mkpath(TPlaylistManagerForm::PlaylistsFolder() +
                "/Busy.qvp.new/inside");  // the new file cannot be made
  savePlaylist("Busy", {c});
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(readFileBytes(TPlaylistManagerForm::PlaylistsFolder() + "/Busy.qvp"), first);
  // The backup must still hold a. Had the save renamed Busy.qvp before writing the new content, b
  // would be here and the older list lost.
  EXPECT_EQ(readFileBytes(TPlaylistManagerForm::PlaylistsFolder() + "/Busy.BAK"), "Music;;a.mp3\r\n");
}

TEST_F(PlaylistManager, TheSavedQueueHoldsFiveLinesPerSong) {
  const TSongPtr first = librarySong("first.mp3", 211);
  const TSongPtr second = librarySong("second.mp3", 0);
  queue->LockSongs();
  queue->AddSongsToQueueDelayed({first, second}, false, false);
  queue->UnlockSongs();
  form.saveQueue();
  const QStringList lines = QString::fromUtf8(readFileBytes(TPlaylistManagerForm::QueueFile())).split("\r\n");
  // Two songs at five lines make ten, and splitting after the last CR LF adds an empty eleventh
  // piece.
  ASSERT_EQ(lines.size(), 11) << "ten lines, each ended by CR LF";
  EXPECT_EQ(lines[0], first->GetFileName());
  // 211 seconds are 3 × 60 + 31. The second song's fields sit five further on, at 5 and 8.
  EXPECT_EQ(lines[3], "03:31");
  EXPECT_EQ(lines[5], second->GetFileName());
  EXPECT_EQ(lines[8], "00:00");
  EXPECT_EQ(lines[10], "");
}

TEST_F(PlaylistManager, AnEmptyQueueAtExitLeavesNoSavedQueue) {
  writeFileBytes(TPlaylistManagerForm::QueueFile(), "old\r\n");
  // The old file has to go, or the next start would restore a queue that was already empty at
  // exit.
  form.saveQueue();
  EXPECT_FALSE(QFile::exists(TPlaylistManagerForm::QueueFile()));
}

TEST_F(PlaylistManager, RestoringTheQueueGivesOneSongPerPathLineAndDeletesTheFile) {
  const TSongPtr a = librarySong("a.mp3", 60), b = librarySong("b.mp3", 70);
  writeFileBytes(roots.path() + "/free.mp3", "");
  queue->LockSongs();
  queue->AddSongsToQueueDelayed({b}, false, false);
  // This song is built directly and not registered in the library, so the restore has to make it
  // again from its path; hence the comparison by file name below.
  queue->AddSongsToQueueDelayed(
      {std::make_shared<TSong>("free", "", "", roots.path() + "/free.mp3", "", "", "", "0", 5, 0)}, false,
      false);
  queue->AddSongsToQueueDelayed({a}, false, false);
  queue->UnlockSongs();
  form.saveQueue();
  // The queue is emptied so that what it holds after loadQueue can only have come from the file.
  queue->LockSongs();
  queue->ClearQueue();
  queue->UnlockSongs();

  form.loadQueue();
  EXPECT_FALSE(QFile::exists(TPlaylistManagerForm::QueueFile()));
  const QList<TSongPtr> queued = queue->PendingSongs();
  // The file has 3 × 5 = 15 lines, yet three songs return, in their saved order: the other four
  // lines of a record give none.
  ASSERT_EQ(queued.size(), 3);
  EXPECT_EQ(queued[0], b);
  EXPECT_EQ(queued[1]->GetFileName(), roots.path() + "/free.mp3");
  EXPECT_EQ(queued[2], a);
  EXPECT_EQ(form.Playlist().Count(), 3) << "the restored songs stay in the playlist view";
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PlaylistManager, ARestoreFailingPartWayKeepsTheSavedQueue) {
  const TSongPtr a = librarySong("a.mp3"), b = librarySong("b.mp3");
  const QByteArray saved = (a->GetFileName() + "\r\nArtist\r\n" + b->GetFileName() + "\r\n").toUtf8();
  writeFileBytes(TPlaylistManagerForm::QueueFile(), saved);
  // The second look-up throws, so the failure comes after the restore has begun.
  throwOnLookUp = 2;
  form.loadQueue();
  EXPECT_EQ(readFileBytes(TPlaylistManagerForm::QueueFile()), saved);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0].caption, "File Error");
  // Nothing is queued from a half-read file. With the file kept as well, a later restore can start
  // again without doubling songs.
  EXPECT_EQ(queue->GetQueueCount(), 0);
}

TEST_F(PlaylistManager, TheQueueNameReadsTheDataFolderFile) {
  const TSongPtr inData = librarySong("data.mp3"), inPlaylists = librarySong("lists.mp3");
  writeFileBytes(TPlaylistManagerForm::QueueFile(), "Music;;data.mp3\r\n");
  // The same name exists in both folders with different songs, so the result shows which file was
  // read.
  writeFileBytes(TPlaylistManagerForm::PlaylistsFolder() + "/queue.qvp", "Music;;lists.mp3\r\n");
  EXPECT_EQ(form.GetPlaylist("queue", true), QList<TSongPtr>{inData});
  EXPECT_THROW(form.GetPlaylist("absent", true), PlaylistFileError);
}

// A playlist and the saved queue read alike however their lines end and
// whichever byte-order mark an editor gave them.
TEST_F(PlaylistManager, EveryLineEndAndByteOrderMarkOfAPlaylistOrTheQueueReadsAlike) {
  // The names need two and three bytes per character in UTF-8, so a wrongly decoded line would
  // match no library path.
  const TSongPtr a = librarySong("Caf\u00e9/a.mp3"), b = librarySong("\u97f3\u697d/b.mp3", 100, "Mus");
  const QStringList lines = {QStringLiteral("Music;;Caf\u00e9/a.mp3"),
                             QStringLiteral("Mus;;\u97f3\u697d/b.mp3")};
  for (const TextFileForm& textForm : TextFileForms(lines)) {
    SCOPED_TRACE(textForm.name.constData());
    writeFileBytes(TPlaylistManagerForm::PlaylistsFolder() + "/Evening.qvp", textForm.bytes);
    writeFileBytes(TPlaylistManagerForm::QueueFile(), textForm.bytes);
    EXPECT_EQ(form.GetPlaylist("Evening", true), (QList<TSongPtr>{a, b}));
    EXPECT_EQ(form.GetPlaylist("queue", false), (QList<TSongPtr>{a, b}));
  }
}

TEST_F(PlaylistManager, RandomPlaylistDrawsEverySongOnceThenReadsTheFileAgain) {
  const TSongPtr a = librarySong("a.mp3"), b = librarySong("b.mp3"), c = librarySong("c.mp3");
  const TSongPtr d = librarySong("d.mp3");
  const QString file = roots.path() + "/random.qvp";
  writeFileBytes(file, "Music;;a.mp3\r\nMusic;;b.mp3\r\nMusic;;c.mp3\r\n");
  TPropertyStorage::WriteString("PlaylistManagerForm", "LastPlaylist", file);
  QSet<TSong*> drawn;
  // Three draws must fill a set of three: a repeated song would leave it smaller. The order is
  // random and therefore not compared.
  for (int i = 0; i < 3; ++i) drawn.insert(form.GetRandomPlaylistSong().get());
  EXPECT_EQ(drawn, (QSet<TSong*>{a.get(), b.get(), c.get()}));
  // All three songs are used up by now, so the fourth draw reads the file again and finds the new
  // content.
  writeFileBytes(file, "Music;;d.mp3\r\n");
  EXPECT_EQ(form.GetRandomPlaylistSong(), d);
}

TEST_F(PlaylistManager, AMissingRandomPlaylistFileGivesNoSong) {
  const QString file = roots.path() + "/gone.qvp";
  TPropertyStorage::WriteString("PlaylistManagerForm", "LastPlaylist", file);
  EXPECT_EQ(form.GetRandomPlaylistSong(), nullptr);
  // A missing random playlist is noted in the log, whereas GetPlaylist throws for a missing name.
  EXPECT_TRUE(Log::memory().toText().contains("Playlist not found <" + file + ">"));
}

TEST_F(PlaylistManager, LoadAndAppendFillTheViewAnyOtherSenderTheRandomPlaylist) {
  const TSongPtr a = librarySong("a.mp3"), b = librarySong("b.mp3");
  chosenFile = roots.path() + "/chosen.qvp";
  writeFileBytes(chosenFile, "Music;;a.mp3\r\nMusic;;b.mp3\r\n");
  // With b in the view first, appending a and b gives b, a; loading the same file gives a, b,
  // which shows that loading replaces the view.
  form.AddToPlaylist(b);
  form.appendButtonClick(form.appendButton);
  EXPECT_EQ(form.Playlist().Songs(), (QList<TSongPtr>{b, a})) << "b was there already: a beep";
  EXPECT_EQ(beeps, 1);
  form.loadButtonClick(form.loadButton);
  EXPECT_EQ(form.Playlist().Songs(), (QList<TSongPtr>{a, b}));
  EXPECT_EQ(TPropertyStorage::ReadString("PlaylistManagerForm", "LastPlaylist", ""), chosenFile);
  EXPECT_TRUE(form.ChooseRandomPlaylist());
  EXPECT_EQ(form.RandomPlaylist(), (QList<TSongPtr>{a, b}));
  EXPECT_EQ(form.Playlist().Count(), 0);
  chosenFile = roots.path() + "/folder.qvp";
  // A folder at the chosen path exists but cannot be read as a file, which brings up the error
  // message.
  QDir().mkpath(chosenFile);
  form.appendButtonClick(form.appendButton);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0].caption, "File Error");
}

TEST_F(PlaylistManager, RowsCountTheirDurationAndAZeroLengthAsFourMinutes) {
  const TSongPtr once = librarySong("once.mp3", 3599);
  const TSongPtr unknown = librarySong("unknown.mp3", 0);
  form.AddToPlaylist(once);
  // The duplicate is refused with a beep and its time is not counted again.
  form.AddToPlaylist(once);
  EXPECT_EQ(form.Playlist().Count(), 1);
  EXPECT_EQ(beeps, 1);
  form.AddToPlaylist(unknown);
  const PlaylistModel& view = form.Playlist();
  EXPECT_EQ(view.data(view.index(1, PlaylistModel::Duration), Qt::DisplayRole).toString(), "04:00");
  EXPECT_EQ(view.data(view.index(1, PlaylistModel::Number), Qt::DisplayRole).toString(), "2.");
  // 3,599 seconds plus the assumed 240 make 3,839, which is 1 hour, 3 minutes and 59 seconds.
  EXPECT_EQ(form.TotalLabelText(), "Total time: 01:03:59");
  EXPECT_TRUE(Log::memory().toText().contains("Unable to get song duration for <" + unknown->GetFileName() +
                                              ">. Setting it to 4min"));
  form.clearPlayList();
  EXPECT_EQ(form.TotalLabelText(), "Total time: 00:00:00");
}

TEST_F(PlaylistManager, PlaceInQueueQueuesExistingFilesFreeOfCredit) {
  const TSongPtr a = librarySong("a.mp3"), gone = librarySong("gone.mp3"), c = librarySong("c.mp3");
  QFile::remove(gone->GetFileName());
  a->SetRandomSong(true);
  queue->SetCreditMode(true);
  // Credit mode with nothing left would refuse a paid song, so a and c can get in only if they are
  // free.
  queue->SetCredit(0);
  queuetest::ScriptedQueueObserver observer(*queue);
  pick({librarySong("earlier.mp3")});
  for (const TSongPtr& song : {a, gone, c}) form.AddToPlaylist(song);
  form.addToQueueButtonClick();
  EXPECT_EQ(missing, QStringList{gone->GetFileName()});
  EXPECT_FALSE(a->IsRandomSong());
  // The scanner must finish and its songs be admitted before Songs() is compared.
  startScanner();
  ASSERT_TRUE(waitForScanner());
  admitReady();
  EXPECT_EQ(titlesOf(queue->Songs()), (QStringList{"a", "c"})) << "the earlier pick was cleared";
  EXPECT_EQ(queue->Credit(), 0);
  EXPECT_EQ(observer.refusals, 0) << "no song was refused for credit";
}

// "Play it now" ends the song that sounds, so the playlist's first song
// follows at once; with nothing sounding there is nothing to end.
TEST_F(PlaylistManager, PlayItNowEndsTheSoundingSongOnly) {
  for (const bool sounding : {true, false}) {
    playing = sounding;
    nextSongs = 0;
    form.clearPlayList();
    // The queue is not emptied between the two rounds, so finding a single "a" in the second shows
    // that playing replaces what was queued.
    form.AddToPlaylist(librarySong("a.mp3"));
    form.playButtonClick();
    queue->LockSongs();
    const QList<TSongPtr> queued = queue->GetAllSongs();
    queue->UnlockSongs();
    EXPECT_EQ(titlesOf(queued), QStringList{"a"}) << sounding;
    EXPECT_EQ(nextSongs, sounding ? 1 : 0);
  }
}

}  // namespace
