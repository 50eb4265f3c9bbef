// Playlist files, the saved queue and the random playlist.
#include "library/TPlaylistManagerForm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include "core/FileHelpers.h"
#include "core/FileSizeCaps.h"
#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"
#include "core/Translator.h"
#include "library/PlaylistLines.h"
#include "library/SavedQueueLines.h"
#include "platform/files/RegularFile.h"
#include "platform/files/SavedFile.h"
#include "platform/log/Log.h"
#include "playback/QueueSongsLock.h"

namespace {

// The same text as kPlaylistManagerSection in TPlaylistManagerForm.cpp, so the values of both
// files lie in one section; change the two together.
const QString kManagerSection = QStringLiteral("PlaylistManagerForm");
const QString kLastPlaylist = QStringLiteral("LastPlaylist");

// Turns every refusal into a PlaylistFileError, a missing file with a text of its own. Callers
// catch it as std::exception, so an empty result means an empty file and not a failed read.
QByteArray readPlaylistFile(const QString& path) {
  const RegularFile::Result file = RegularFile::Read(path, FileSizeCaps::kPlaylist);
  if (file.status == RegularFile::Status::Missing)
    throw PlaylistFileError("no such file: " + path.toStdString());
  if (!file.read()) throw PlaylistFileError(RegularFile::RefusalText(path, file).toStdString());
  return file.bytes;
}

// Writes bytes to target whole; only once they are on disk does the old target become backup.
bool writeKeepingBackup(const QString& target, const QString& backup, const QByteArray& bytes,
                        QString& error) {
  // Saving "Party" writes Party.qvp.new first, then renames Party.qvp to Party.BAK and
  // Party.qvp.new to Party.qvp. Until the first rename the old playlist is untouched, so a failed
  // write costs nothing.
  const QString fresh = target + QStringLiteral(".new");
  if (!SavedFile::Save(fresh, bytes, &error)) return false;
  if (QFile::exists(target)) {
    // QFile::rename does not replace an existing file, so the previous backup has to go before the
    // target can take its name.
    if (QFile::exists(backup) && !QFile::remove(backup)) {
      error = QStringLiteral("cannot remove ") + backup;
      QFile::remove(fresh);
      return false;
    }
    if (!QFile::rename(target, backup)) {
      error = QStringLiteral("cannot rename ") + target;
      QFile::remove(fresh);
      return false;
    }
  }
  if (!QFile::rename(fresh, target)) {
    error = QStringLiteral("cannot rename ") + fresh;
    // The target was moved aside a step earlier, so it is moved back under its own name.
    QFile::rename(backup, target);
    return false;
  }
  return true;
}

}  // namespace

QString TPlaylistManagerForm::PlaylistsFolder() { return DATADIR + QStringLiteral("/playlists"); }

QString TPlaylistManagerForm::QueueFile() { return DATADIR + QStringLiteral("/queue.qvp"); }

// Lies beside the saved queue, so moving the queue between the two names is a plain rename within
// one folder.
QString TPlaylistManagerForm::RestoredQueueFile() { return QueueFile() + QStringLiteral(".restored"); }

// --- Writing --------------------------------------------------------------------------------------

void TPlaylistManagerForm::saveNextSong(QStringList& lines, const TSongPtr& song) {
  // The root paths and names given here are the same two lists songsOf gives to PathOf, which
  // turns the line back into a path. Writing and reading must go on using the same pair.
  lines << PlaylistLines::LineFor(song->GetFileName(), song->GetCategory(), partners_->RootPaths(),
                                  partners_->RootNames());
}

// The sender is only tested for null here. The lock is held until the chosen save returns, so
// saveQueueFile, which takes none itself, reads the count and the songs from one state of the
// queue.
void TPlaylistManagerForm::saveButtonClick(QObject* sender) {
  PlaylistQueue* queue = partners_->Queue();
  QueueSongsLock lock(queue);
  if (sender)
    savePlaylistView();
  else
    saveQueueFile();
}

void TPlaylistManagerForm::saveQueue() { saveButtonClick(nullptr); }

QString TPlaylistManagerForm::CheckPlaylistName(const QString& name) {
  // The texts are returned in English: savePlaylistView logs them as they are and translates them
  // only for the message.
  switch (FindFileNameFault(name)) {
    case FileNameFault::None:
      return {};
    case FileNameFault::Empty:
      return QStringLiteral("A playlist name may not be empty.");
    case FileNameFault::PathPart:
      return QStringLiteral("A playlist name may not contain \"/\", \"\\\" or \"..\".");
    case FileNameFault::ControlCharacter:
      return QStringLiteral("A playlist name may not contain control characters.");
    case FileNameFault::LeadingDot:
      return QStringLiteral("A playlist name may not start with \".\".");
  }
  return {};
}

void TPlaylistManagerForm::savePlaylistView() {
  if (playlist_.Count() == 0) return;
  const QString name = dialogs_->AskPlaylistName(Tr(QStringLiteral("Saving Playlist")),
                                                 Tr(QStringLiteral("Enter the name of the playlist")));
  // An answer of "0" counts as no name, like a blank one, and ends the saving without a message.
  // The trimming serves this test only; the name is checked and used just as it was typed.
  if (name == QStringLiteral("0") || name.trimmed().isEmpty()) return;
  const QString refusal = CheckPlaylistName(name);
  if (!refusal.isEmpty()) {
    Log::error(QStringLiteral("Playlist name refused <") + name + QStringLiteral(">: ") + refusal);
    dialogs_->Message(Tr(refusal), Tr(QStringLiteral("Saving Playlist")), 48);
    return;
  }
  QStringList lines;
  for (int row = 0; row < playlist_.Count(); ++row) saveNextSong(lines, playlist_.RowAt(row).song);
  // The constructor makes this folder too, but it may have been removed while the program ran.
  QDir().mkpath(PlaylistsFolder());
  const QString target = PlaylistsFolder() + QLatin1Char('/') + name + QStringLiteral(".qvp");
  const QString backup = PlaylistsFolder() + QLatin1Char('/') + name + QStringLiteral(".BAK");
  QString error;
  if (!writeKeepingBackup(target, backup, PlaylistLines::Write(lines), error)) {
    Log::error(QStringLiteral("Unable to save playlist <") + target + QStringLiteral(">: ") + error);
    dialogs_->Message(Tr(QStringLiteral("Unable to save the playlist")) + QStringLiteral(" <") + target +
                          QStringLiteral(">"),
                      Tr(QStringLiteral("Saving Playlist")), 16);
  }
}

void TPlaylistManagerForm::saveQueueFile() {
  hide();
  PlaylistQueue* queue = partners_->Queue();
  const int count = queue ? queue->GetQueueCount() : 0;
  const QString path = QueueFile();
  // The restore failed, so the file still holds songs this run never saw; writing the present
  // queue over it would lose them.
  if (savedQueueKept_) {
    Log::error(QStringLiteral("%1 was not read whole - kept as it is").arg(path));
    return;
  }
  // Nothing is queued and nothing waits, so both files go; otherwise the next start would bring
  // back songs already played or cleared.
  if (count == 0 && waitingQueueLines_.isEmpty()) {
    if (QFile::exists(path) && !QFile::remove(path)) Log::error(QStringLiteral("Unable to delete ") + path);
    QFile::remove(RestoredQueueFile());
    return;
  }
  // Songs are waiting here, as the case above has returned. If all 3 saved songs were missing at
  // the start and nothing was queued since, the file already holds just what is needed. Had 1 of
  // the 3 been found, the flag would be false and the file would be written anew with the 2 that
  // wait.
  if (count == 0 && savedQueueUntouched_) {
    Log::message(QStringLiteral("Kept <%1> until its songs are there").arg(path));
    return;
  }
  // The songs that waited for their files were queued before anything of this run.
  QStringList lines = waitingQueueLines_;
  // Each song takes five lines: file, artist, title, duration and album, so 3 queued songs add 15.
  // An empty artist or album still takes its line, which is why the restore reads the file with
  // its empty lines kept.
  for (int i = 0; i < count; ++i) {
    const TSongPtr song = queue->GetQueuedSong(i);
    if (!song) continue;
    lines << song->GetFileName() << song->GetArtist() << song->GetTitle()
          << PlaylistModel::DurationText(song->GetDuration()) << song->GetAlbum();
  }
  // A failed write leaves the previous file, never half of one.
  QString reason;
  if (SavedFile::Save(path, PlaylistLines::Write(lines), &reason)) {
    // The file now holds this run's queue, so a later save with an empty queue must write it again
    // instead of leaving it.
    savedQueueUntouched_ = false;
    QFile::remove(RestoredQueueFile());
    return;
  }
  Log::error(SavedFile::FailureText(path, reason));
  // A full disk: the queue as it was restored is better than none. A rename
  // needs no space.
  if (QFile::exists(RestoredQueueFile()) && !QFile::exists(path) && QFile::rename(RestoredQueueFile(), path))
    Log::message(QStringLiteral("Kept the queue restored at the start in <%1>").arg(path));
}

// --- Reading --------------------------------------------------------------------------------------

QList<TSongPtr> TPlaylistManagerForm::GetPlaylist(const QString& name, bool inPlaylistsFolder) {
  // The two reserved names are tested first and win over inPlaylistsFolder. Otherwise "Party"
  // becomes DATADIR/playlists/Party.qvp when the flag is set, and is taken as a path as it stands
  // when it is not.
  QString path;
  if (name == QStringLiteral("queue"))
    path = QueueFile();
  else if (name == QStringLiteral("PlaylistManager"))
    path = DATADIR + QStringLiteral("/PlaylistManager.qvp");
  else if (inPlaylistsFolder)
    path = PlaylistsFolder() + QLatin1Char('/') + name + QStringLiteral(".qvp");
  else
    path = name;
  return songsOf(PlaylistLines::Read(readPlaylistFile(path)));
}

QList<TSongPtr> TPlaylistManagerForm::songsOf(const QStringList& lines) {
  const QStringList rootPaths = partners_->RootPaths();
  const QStringList rootNames = partners_->RootNames();
  QList<TSongPtr> songs;
  for (const QString& line : lines) {
    const QString file = PlaylistLines::PathOf(line, rootPaths, rootNames);
    if (file.isEmpty()) continue;
    // The library is asked first, and a song it knows is taken without looking for its file. Only
    // an unknown path must be an existing file. In a saved queue the artist, title, duration and
    // album lines are tried the same way and normally drop out here.
    TSongPtr song = partners_->LibrarySong(file);
    if (!song && QFileInfo(file).isFile()) song = partners_->SongFromFile(file);
    if (song) songs << song;
  }
  return songs;
}

void TPlaylistManagerForm::appendButtonClick(QObject* sender) {
  if (sender)
    loadChosenFile(sender);
  else
    restoreQueue();
}

// Load is Append on an emptied view; the sender passes through unchanged, so a null one still
// leads to restoreQueue.
void TPlaylistManagerForm::loadButtonClick(QObject* sender) {
  clearPlayList();
  appendButtonClick(sender);
}

void TPlaylistManagerForm::loadQueue() { loadButtonClick(nullptr); }

void TPlaylistManagerForm::restoreQueue() {
  const QString path = QueueFile();
  // A run that ended without its exit left the restored queue aside: it is the saved queue still.
  const QFileInfo saved(path);
  // exists() follows a link, so a dangling one looks absent; isSymLink() notices that the name is
  // taken, and the restored queue then stays where it is.
  if (!saved.exists() && !saved.isSymLink() && RegularFile::IsRegular(RestoredQueueFile()))
    QFile::rename(RestoredQueueFile(), path);
  // A name of a pipe, a folder or a dangling link counts too: it is refused below.
  if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink()) return;
  Log::message(QStringLiteral("Loading song queue"));
  if (!RegularFile::IsRegular(path)) {
    // A pipe, a device, a folder or a dangling link: never opened, so nothing
    // blocks; the restore failed like any unreadable queue, and the thing
    // stays for whoever put it there.
    savedQueueKept_ = true;
    Log::error(QStringLiteral("Unable to restore the queue from <%1>: not a regular file - kept as it is")
                   .arg(path));
    showFileError();
    return;
  }
  // Empty lines kept: they name no song, and hold the places of a song's empty fields.
  QStringList lines;
  try {
    lines = PlaylistLines::ReadWithEmptyLines(readPlaylistFile(path));
    // songsOf has built the whole list before the first row is added, so a file that cannot be
    // read adds no rows.
    AppendSongs(nullptr, songsOf(lines), false);
  } catch (const std::exception& e) {
    // The file stays for the next start: a restore that failed has lost nothing.
    savedQueueKept_ = true;
    Log::error(QStringLiteral("Unable to restore the queue from <") + path + QStringLiteral(">: ") +
               QString::fromUtf8(e.what()));
    showFileError();
    return;
  }
  // The saved queue has been read, so an older copy set aside is out of date. It must also be gone
  // before the rename below, which does not replace an existing file.
  QFile::remove(RestoredQueueFile());
  const SavedQueueLines::Sorted sorted =
      SavedQueueLines::Sort(lines, partners_->RootPaths(), partners_->RootNames());
  if (sorted.missing > 0) {
    // A disk that is not mounted must not cost the queue: the file stays
    // where it is, and the exit writes the missing songs back.
    waitingQueueLines_ = sorted.missingLines;
    // With 4 of 10 songs missing, the lines of those 4 wait and this is false, so the exit writes
    // them ahead of the queue. With all 10 missing it is true, and an empty queue leaves the file
    // alone.
    savedQueueUntouched_ = sorted.found == 0;
    Log::message(QStringLiteral("%1 of the %2 songs of the saved queue not found - <%3> kept for them")
                     .arg(sorted.missing)
                     .arg(sorted.missing + sorted.found)
                     .arg(path));
  } else if (!QFile::rename(path, RestoredQueueFile())) {
    // Out of the way, not deleted, until the exit has saved the queue anew.
    Log::error(QStringLiteral("Unable to delete ") + path);
  }
  // So far the songs are only rows of the playlist view; this puts them into the play queue.
  playButtonClick();
}

void TPlaylistManagerForm::loadChosenFile(QObject* sender) {
  const QString path = dialogs_->ChoosePlaylistFile(PlaylistsFolder());
  if (path.isEmpty()) return;
  try {
    partners_->StopRadio(true);
    // Stored for every chosen file, whichever button asked and before the file is read.
    // ReloadPlaylist later refills the random playlist from this path, so it draws on the last
    // file chosen, even one loaded into the view.
    TPropertyStorage::WriteString(kManagerSection, kLastPlaylist, path);
    Log::message(QStringLiteral("Loading playlist: ") + path);
    const bool toRandom = sender != loadButton && sender != appendButton;
    AppendSongs(sender, GetPlaylist(path, false), toRandom);
  } catch (const std::exception& e) {
    Log::error(QStringLiteral("Unable to load playlist <") + path + QStringLiteral(">: ") +
               QString::fromUtf8(e.what()));
    showFileError();
  }
  // AppendSongs resets the cursor itself, but an exception thrown inside its loop skips that, so
  // it is done here for both ways out.
  unsetCursor();
}

void TPlaylistManagerForm::showFileError() {
  dialogs_->Message(
      QStringLiteral("Can't perform one of the following file operations: Open, Seek, Read, Close."),
      QStringLiteral("File Error"), 16);
}

void TPlaylistManagerForm::AppendSongs(QObject* target, const QList<TSongPtr>& songs, bool toRandomPlaylist) {
  Q_UNUSED(target);
  setCursor(Qt::WaitCursor);
  Log::message(QStringLiteral("AppendSongs: Loading <%1> songs").arg(songs.size()));
  // Songs are added behind what is already there, and duplicates are kept; a caller that wants a
  // fresh list clears it first.
  for (const TSongPtr& song : songs) {
    if (toRandomPlaylist) {
      Log::message(QStringLiteral("AppendSongs: Adding to random playlist..."));
      randomPlaylist << song;
    } else {
      Log::message(QStringLiteral("AppendSongs: Adding to playlist..."));
      AddToPlaylist(song);
    }
    Log::message(QStringLiteral("AppendSongs: Done..."));
  }
  unsetCursor();
}

// --- The random playlist ---------------------------------------------------------------------------

void TPlaylistManagerForm::ReloadPlaylist() {
  const QString path = TPropertyStorage::ReadString(kManagerSection, kLastPlaylist, QString());
  if (path.isEmpty()) return;
  Log::message(QStringLiteral("PlaylistManager: reloading playlist <") + path + QStringLiteral(">"));
  // Cleared only once a path is known, but before the file is looked for: without a stored path
  // the list stays as it is, and with a missing file it ends up empty.
  randomPlaylist.clear();
  if (!QFileInfo(path).isFile()) {
    Log::message(QStringLiteral("Playlist not found <") + path + QStringLiteral(">"));
    return;
  }
  try {
    // A failure here is logged without a dialog, unlike in loadChosenFile; GetRandomPlaylistSong
    // then finds the list empty and returns null.
    AppendSongs(nullptr, GetPlaylist(path, false), true);
  } catch (const std::exception& e) {
    Log::error(QStringLiteral("Unable to reload playlist <") + path + QStringLiteral(">: ") +
               QString::fromUtf8(e.what()));
  }
}

bool TPlaylistManagerForm::ChooseRandomPlaylist() {
  randomPlaylist.clear();
  // Neither button: the chosen file fills the random playlist.
  QObject chooser;
  // Only the address of the chooser is compared, so a local object is enough. The list was emptied
  // above, so a cancelled dialog or an unreadable file makes the result false.
  loadButtonClick(&chooser);
  return !randomPlaylist.isEmpty();
}

// Draws without putting back: takeAt removes the song, so a list of 3 gives each entry once in
// random order, and the fourth call reloads the last chosen file. The result is null when that
// brings no songs, so callers must test it.
TSongPtr TPlaylistManagerForm::GetRandomPlaylistSong() {
  if (randomPlaylist.isEmpty()) ReloadPlaylist();
  if (randomPlaylist.isEmpty()) return nullptr;
  // bounded() leaves out its upper limit, so 3 songs give 0 to 2; the test above keeps the limit
  // from being 0.
  const qsizetype i = QRandomGenerator::global()->bounded(randomPlaylist.size());
  TSongPtr song = randomPlaylist.takeAt(i);
  Log::message(QStringLiteral("Selecting song <") + song->GetTitle() +
               QStringLiteral("> from random playlist"));
  return song;
}
