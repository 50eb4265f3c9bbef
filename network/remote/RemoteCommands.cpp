/*
 * Maps a request's word to a handler through a table and carries out the library, queue, transport
 * and volume commands on RemoteTargets. A handler reads its fields, acts on the targets and
 * answers through the shared reply, where rows gather in a buffer and statuses go out at once. Its
 * Ending tells the frame whether to flush and close that reply. Handlers count on the echo line
 * being sent and the queue lock being held before Run is called. The long row loops let events
 * run, so another client's request may be handled in the middle of one.
 */
#include "network/remote/RemoteCommands.h"

#include <cstring>
#include <mutex>

#include "core/ProcessValues.h"
#include "network/remote/RemoteClient.h"
#include "network/remote/RemoteEventPump.h"
#include "network/remote/RemoteFields.h"
#include "network/remote/RemoteLibraryRows.h"
#include "network/remote/RemoteReply.h"
#include "network/remote/RemoteTargets.h"
#include "platform/log/Log.h"

namespace {

// Clients older than this cannot read the artist list's version rows.
constexpr int kFirstCurrentClientVersion = 3;
// A client that sends no version is of the first kind.
constexpr int kUnnamedClientVersion = 1;
// Carries its own ";DONE;", so the handler that sends it must return Complete or the client would
// get the mark twice.
const QString kUpdateText = QStringLiteral(
    "Error:Please update the app. The Qorvane windows application requires a newer app version;DONE;");

}  // namespace

// In the order clients learnt them.
const RemoteCommands::Entry RemoteCommands::kTable[] = {
    {"GetArtists", &RemoteCommands::GetArtists}, {"GetSongs", &RemoteCommands::GetSongs},
    {"AddToQueue", &RemoteCommands::AddToQueue}, {"RemoveFromQueue", &RemoteCommands::RemoveFromQueue},
    {"GetQueue", &RemoteCommands::GetQueue},     {"GetNowPlayingSong", &RemoteCommands::GetNowPlayingSong},
    {"Command", &RemoteCommands::Command},       {"PlaylistCommand", &RemoteCommands::Command},
    {"GetVolume", &RemoteCommands::GetVolume},   {"ChangeVolume", &RemoteCommands::ChangeVolume},
    {"PlaySongNow", &RemoteCommands::PlaySongNow},
    {"PlayAsNextSong", &RemoteCommands::PlayAsNextSong},
    {"GetNowPlayingCover", &RemoteCommands::GetNowPlayingCover},
    {"Search", &RemoteCommands::Search},
    {"SpotifySearchResultReady", &RemoteCommands::SpotifySearchResultReady},
    {"GetPlaylists", &RemoteCommands::GetPlaylists},
    {"GetSongsInPlaylist", &RemoteCommands::GetSongsInPlaylist},
    {"PlayAllInPlaylist", &RemoteCommands::PlayAllInPlaylist},
};

RemoteCommands::Ending RemoteCommands::Run(const RemoteFields& fields) {
  const QByteArray word = fields.Word().toUtf8();
  for (const Entry& entry : kTable) {
    // The match is exact and minds case: "getqueue" finds no entry, and the client gets only the
    // echo line and ";DONE;".
    if (word == entry.word) return (this->*entry.handler)(fields);
  }
  return Ending::Done;
}

TSongPtr RemoteCommands::FindSong(const QString& path) {
  if (TSongPtr song = targets_.FindLibrarySong(path)) return song;
  // The client's address picks whose streaming results are searched. They come second, so the
  // library's song wins when both know the path.
  return targets_.FindClientResult(client_.Address(), path);
}

TSongPtr RemoteCommands::FindSongOrQueued(const QString& path) {
  if (TSongPtr song = targets_.FindLibrarySong(path)) return song;
  // Finds a song that still waits in the queue though the library does not list its path.
  if (TSongPtr song = targets_.GetQueuedSongFromPath(path)) return song;
  return targets_.FindClientResult(client_.Address(), path);
}

void RemoteCommands::AddSongRows(const QList<TSongPtr>& songs) {
  for (qsizetype i = 0; i < songs.size(); ++i) {
    // Called before the null test, so events keep their turn every 20 entries even when some
    // entries hold no song.
    RemoteEventPump::At(i);
    const TSongPtr& song = songs[i];
    if (!song) continue;
    reply_.AddRow(song->GetArtist() + QLatin1Char(';') + song->GetAlbum() + QLatin1Char(';') + song->GetTitle() +
                  QLatin1Char(';') + song->GetFileName() + QStringLiteral("\r\n"));
  }
}

RemoteCommands::Ending RemoteCommands::GetArtists(const RemoteFields& fields) {
  // "GetArtists" alone counts as version 1 and is refused like "GetArtists;2"; "GetArtists;3" goes
  // on. A version that is present but no integer throws instead of falling back to 1. The check
  // comes before any row is added, so the refusal directly follows the echo.
  if (fields.Integer(1, kUnnamedClientVersion) < kFirstCurrentClientVersion) {
    reply_.Status(kUpdateText);
    return Ending::Complete;
  }
  reply_.AddRow(QString::number(ProgramVersionNumber) + QStringLiteral("\r\n"));
  reply_.AddRow(QStringLiteral("0\r\n"));
  // Sends the two leading rows now, because collecting the artists walks the whole library before
  // the next row is ready.
  reply_.Flush();
  const QStringList rows = RemoteLibraryRows(targets_, client_.Address()).ArtistRows();
  for (qsizetype i = 0; i < rows.size(); ++i) {
    RemoteEventPump::At(i);
    reply_.AddRow(rows[i]);
  }
  return Ending::Done;
}

RemoteCommands::Ending RemoteCommands::GetSongs(const RemoteFields& fields) {
  // A request without an artist throws here, before any row is added, and ends as an invalid
  // request.
  const QStringList rows = RemoteLibraryRows(targets_, client_.Address()).SongRows(fields.At(1));
  for (qsizetype i = 0; i < rows.size(); ++i) {
    RemoteEventPump::At(i);
    reply_.AddRow(rows[i]);
  }
  return Ending::Done;
}

RemoteCommands::Ending RemoteCommands::AddToQueue(const RemoteFields& fields) {
  const TSongPtr song = FindSong(fields.Last());
  if (!song) {
    reply_.Status(QStringLiteral("Error: Song not found!"));
    return Ending::Done;
  }
  const int queueSize = targets_.QueueSize();
  // Tested before the limit, so a song already queued is reported as such even when the queue is
  // full.
  if (targets_.IsSongInQueue(song)) {
    reply_.Status(QStringLiteral("Song already in queue!"));
  } else if (queueSize > 0 && targets_.GetQueueCount() >= queueSize) {
    reply_.Status(QStringLiteral("Queue is full!"));
  } else {
    targets_.AddToQueue(song);
    reply_.Status(QStringLiteral("Command done"));
  }
  return Ending::Done;
}

// The path is the last field: the framing drops empty fields, so a song without an artist, album
// or title arrives with fewer of them.
RemoteCommands::Ending RemoteCommands::RemoveFromQueue(const RemoteFields& fields) {
  // Searches the queue alone, unlike AddToQueue: a song the library knows but nobody queued is
  // answered as not found.
  const TSongPtr song = targets_.GetQueuedSongFromPath(fields.Last());
  if (!song) {
    reply_.Status(QStringLiteral("Error: Song not found in queue!"));
    return Ending::Done;
  }
  targets_.RemoveFromQueue(song);
  reply_.Status(QStringLiteral("Command done"));
  return Ending::Done;
}

RemoteCommands::Ending RemoteCommands::GetQueue(const RemoteFields& /*fields*/) {
  // Taken inside the queue lock the frame already holds, and kept while the count and the songs
  // are read and the rows are made.
  std::lock_guard songLock(targets_.SongLock());
  const int count = targets_.GetQueueCount();
  if (count == 0) {
    // An empty queue gets a marker row rather than no rows, so the client reads ";EMPTY;", a line
    // end and then ";DONE;".
    reply_.AddRow(QStringLiteral(";EMPTY;\r\n"));
    return Ending::Done;
  }
  const QList<TSongPtr> songs = targets_.QueuedSongs();
  for (int i = 0; i < count; ++i) {
    RemoteEventPump::At(i);
    // A song in two lists is listed once, so the count may run past the songs: the numbers still
    // count every entry.
    const TSongPtr song = i < songs.size() ? songs[i] : nullptr;
    if (!song) continue;
    // The position counts from 1 and stands inside the title field: the entry at i = 0 reads
    // "artist;album;1. title;path".
    reply_.AddRow(song->GetArtist() + QLatin1Char(';') + song->GetAlbum() + QLatin1Char(';') +
                  QString::number(i + 1) + QStringLiteral(". ") + song->GetTitle() + QLatin1Char(';') +
                  song->GetFileName() + QStringLiteral("\r\n"));
  }
  return Ending::Done;
}

RemoteCommands::Ending RemoteCommands::GetNowPlayingSong(const RemoteFields& /*fields*/) {
  std::lock_guard songLock(targets_.SongLock());
  const TSongPtr song = targets_.CurrentSong();
  if (!song) {
    reply_.AddRow(QStringLiteral(";NO CURRENT SONG;\r\n"));
  } else {
    const int left = targets_.SecondsLeft();
    // Zero seconds left falls back to the full length: a song of 215 seconds reports 215 when left
    // is 0, and 42 when left is 42.
    const int seconds = left != 0 ? left : song->GetDuration();
    reply_.AddRow(song->GetArtist() + QLatin1Char(';') + song->GetAlbum() + QLatin1Char(';') +
                  song->GetTitle() + QLatin1Char(';') + song->GetFileName() + QLatin1Char(';') +
                  QString::number(seconds) + QStringLiteral("\r\n"));
  }
  reply_.Flush();
  return Ending::Done;
}

// Serves both "Command" and "PlaylistCommand", with the action in field 1. An unknown action
// changes nothing and still ends with ";DONE;"; a missing one throws. No status text is sent for
// any action.
RemoteCommands::Ending RemoteCommands::Command(const RemoteFields& fields) {
  const QString& action = fields.At(1);
  if (action == QLatin1String("PlayNextSong")) {
    targets_.PlayNextSong();
  } else if (action == QLatin1String("PauseSong")) {
    targets_.PauseSong();
  } else if (action == QLatin1String("PlayPrevSong")) {
    targets_.PlayPreviousSong();
  } else if (action == QLatin1String("Random10")) {
    targets_.RandomSelect10();
  } else if (action == QLatin1String("Clear")) {
    targets_.ClearQueue();
  } else if (action == QLatin1String("Reset")) {
    targets_.ResetPlayer();
  } else if (action == QLatin1String("Shutdown")) {
    targets_.Shutdown();
  } else if (action == QLatin1String("Sleep")) {
    targets_.Sleep();
  } else if (action == QLatin1String("Disconnect")) {
    client_.Close();
    // Nothing may be sent after Close, so the frame must not add its ";DONE;". The echo line went
    // out earlier and is still written.
    return Ending::Complete;
  }
  return Ending::Done;
}

RemoteCommands::Ending RemoteCommands::GetVolume(const RemoteFields& /*fields*/) {
  // Sent as a status without a line end, so a volume of 75 arrives as "75;DONE;" after the echo.
  reply_.Status(QString::number(targets_.GetPlaybackVolume()));
  return Ending::Done;
}

RemoteCommands::Ending RemoteCommands::ChangeVolume(const RemoteFields& fields) {
  // A missing or non-numeric field throws before the volume is touched.
  targets_.ChangePlaybackVolume(fields.Integer(1));
  return Ending::Done;
}
