#pragma once
// The songs the player chooses itself when the queue runs empty: a random song among the most
// played ones, any random song or video, a whole random album, or a song of the random playlist;
// the idle hint once per silence; "Random Select 10 Songs" and the library's "Random play".
// Every song chosen here is flagged as chosen by the player. The options are read and switched
// off through the option list, so the settings dialog shows and saves the change; everything
// else is asked through hooks, so tests drive it with fakes and a stepped clock.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <random>

#include "core/TSong.h"
#include "core/TStringListEx.h"
#include "playback/PlayState.h"

class AutoChoice {
 public:
  // A library root as the roots list holds it; root i is sub-library i + 1.
  struct Root {
    QString path;
    bool checked = true;
  };

  struct Hooks {
    // The queue, under its own (recursive) lock.
    std::function<void()> lockQueue;
    std::function<void()> unlockQueue;
    std::function<int()> queueCount;
    std::function<bool(const TSongPtr& song)> isSongInQueue;
    std::function<void(const QList<TSongPtr>& list, bool atTopNow, bool creditFree)> addSongsToQueueDelayed;
    // The "Number of songs in queue" setting, for the log (0: no limit).
    std::function<int()> maxQueueSize;
    // The guest-pick handler, so the admission rules apply to a whole album or a playlist song.
    std::function<void(const TSongPtr& song, bool chosenByPlayer)> pick;

    // The library: every local root (checked or not), the shown sub-library, songs by path, and
    // the browser's random picks (inShown: from the shown sub-library only).
    std::function<QList<Root>()> roots;
    // Whether root (a folder) holds path: the library's one rule.
    std::function<bool(const QString& root, const QString& path)> rootHoldsPath;
    std::function<int()> selectedSubLibrary;
    std::function<TSongPtr(const QString& path)> librarySong;
    // The songs of a random album; nullopt when there is none.
    std::function<std::optional<QList<TSongPtr>>(bool inShown)> randomAlbum;
    std::function<TSongPtr(bool inShown)> randomSong;
    std::function<TSongPtr(bool inShown)> randomMovie;
    std::function<int()> totalSongCount;
    // A song taken from the random playlist, or null.
    std::function<TSongPtr()> randomPlaylistSong;

    std::function<bool(const QString& path)> fileExists;
    std::function<int(const TSongPtr& song)> songDuration;
    std::function<void(const TSongPtr& song)> showMissingFileInfo;

    // The window.
    std::function<bool()> radioPanelVisible;
    std::function<TSongPtr()> currentSong;
    std::function<void()> resetCurrentSong;
    std::function<void(int seconds)> setRemainingTime;
    std::function<void(const QString& text)> setInfo;
    std::function<void(const QString& title, const QString& text, const QString& image, qint64 ms)> showHint;
    std::function<void()> parkCoverWindow;
    std::function<QString(const QString& text)> translate;
    // Runs the window's pending events while the most-played search goes on.
    std::function<void()> processEvents;
    // A steady clock in ms; the search pumps events when kPumpIntervalMs have passed.
    std::function<qint64()> nowMs;
  };

  // The idle hint stays until another hint replaces it or a song starts.
  static constexpr qint64 kIdleHintMs = 1000000001;
  // The most-played search runs the window's events when this much time has passed, so with one
  // draw's time on top the window never waits 50 ms.
  static constexpr qint64 kPumpIntervalMs = 40;
  // The most played 70 % of the play-count list (plus one) are candidates.
  static constexpr double kMostPlayedShare = 0.7;

  // state, usage (path -> count text, ascending by count) and played are the window's; not owned.
  AutoChoice(PlayState& state, TStringListEx<QString>& usage, QList<TSongPtr>& played, Hooks hooks);

  // The play loop found the queue empty.
  void handleRandomSong();
  // One random song into the queue; true when one was queued.
  bool FindRandomSong();
  // Queues a song the most-played search chose; false when it cannot be played.
  bool SelectRandomSong(const TSongPtr& song);
  // "Random Select 10 Songs": up to 10 single songs, never a whole album.
  void RandomSelect10ActionExecute();
  // "Random play" of the shown category: songs are the song list's songs, queued in random order.
  void Randomplay1Click(QList<TSongPtr> songs);

  // Seeds the generator with the time, as the choice does before each round.
  void Seed();
  // The number of most-played candidates for the current play-count list.
  int MostPlayedCandidates() const;

 private:
  bool findMostPlayed();
  bool findAnyRandom();
  void chooseRandomAlbum();
  void chooseFromPlaylist();
  void showIdleHint();
  // Whether some checked root that the chosen category allows holds path.
  bool qualifies(const QString& path, const QList<Root>& roots, bool onlyChosen, int shown) const;
  // Flags the song as chosen by the player and puts it on the pending list.
  void queueChosen(const TSongPtr& song);
  // A uniform draw in 0..bound - 1.
  int draw(int bound);
  QString tr(const QString& text) const;

  PlayState& state_;
  TStringListEx<QString>& usage_;
  QList<TSongPtr>& played_;
  Hooks hooks_;
  std::mt19937 random_;
};
