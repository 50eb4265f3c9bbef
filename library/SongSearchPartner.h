#pragma once
// What the song search window reaches outside itself: the library it
// searches, the play counts it shows, the playback that admits, queues, plays
// and pre-listens the chosen songs, the main window's hints and lists, and the
// streaming service's requests. The main window implements it; tests give
// their own.

#include <QList>
#include <QString>

#include "core/TSong.h"

class PlayCountIndex;

class SongSearchPartner {
 public:
  // The streaming requests of the window's three streaming buttons.
  enum class StreamingRequest { TextSearch, TopHits, YourTopHits };

  virtual ~SongSearchPartner() = default;

  // --- The library -------------------------------------------------------------
  // The songs of the library's "All" view whose title, artist, album, genre or
  // year hold text, ignoring case; text is searched as given (blanks kept).
  virtual QList<TSongPtr> FindSongsMatching(const QString& text) = 0;
  // A search will soon run (the window opened): what it needs is made ready
  // meanwhile, off this thread, so that the guest's first Enter finds it.
  // The most songs a search may find (0: nothing was made ready).
  virtual qsizetype PrepareSearch() = 0;
  // The play counts by path, for the popularity column; null while there are none.
  virtual PlayCountIndex* PlayCounts() = 0;
  // The main window shows the song in its library browser and song list.
  virtual void SelectSong(const TSongPtr& song) = 0;
  // The main window's library list takes the focus back (the window was hidden).
  virtual void FocusLibrary() = 0;

  // --- The playback --------------------------------------------------------------
  // The admission rules (queue size, duplicates, the playing song); a refusal
  // shows the playback's own hints.
  virtual bool IsAllowedToAddSong(const TSongPtr& song) = 0;
  // The song's length in seconds; 0 when it cannot be measured.
  virtual int GetSongDuration(const TSongPtr& song) = 0;
  // The lasting hint that the song's file is gone.
  virtual void ShowMissingFileInfo(const TSongPtr& song) = 0;
  // Queues the song alone, at the end or at once at the top; it costs a credit in credit mode.
  virtual void AddToQueue(const TSongPtr& song, bool atTopNow) = 0;
  // The one-second tick: paused (a running tick waited out), run once at once, started again.
  virtual void PauseTick() = 0;
  virtual void RunTickNow() = 0;
  virtual void ResumeTick() = 0;
  // A song sounds now; "Play next song" ends it so the one at the top starts.
  virtual bool SongPlaying() = 0;
  virtual void PlayNextSong() = 0;
  // The settings' song-preview switch, and the pre-listen itself.
  virtual bool PreviewOn() = 0;
  virtual void StartPreview(const TSongPtr& song) = 0;
  virtual void StopPreview() = 0;

  // --- Streaming -------------------------------------------------------------------
  virtual bool StreamingLoggedIn() = 0;
  // Asks the streaming service; false when the request was refused (not
  // logged in, or busy: the service shows its own hint). A started request
  // answers through the window's SpotifySearchResult.
  virtual bool StartStreamingRequest(StreamingRequest request, const QString& text) = 0;
  // Prefetches a streamed song that was queued.
  virtual void PrefetchStreamedSong(const TSongPtr& song) = 0;
};
