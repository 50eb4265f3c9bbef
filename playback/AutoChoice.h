#pragma once
// The songs the player chooses itself when the queue runs empty: a random song among the most
// played ones, any random song or video, a whole random album, or a song of the random playlist;
// the idle hint once per silence; "Random Select 10 Songs" and the library's "Random play".
// Every song chosen here is flagged as chosen by the player. The options are read and switched
// off through the option list, so the settings dialog shows and saves the change. The library,
// the screen and the window's events are reached through typed interfaces, so tests drive it with
// fakes and a stepped clock.

#include <QList>
#include <QString>
#include <QStringList>
#include <random>

#include "core/TSong.h"
#include "core/TStringListEx.h"
#include "playback/ChoiceLibrary.h"
#include "playback/PlayState.h"
#include "playback/PlayerSeams.h"

class PlayerTicks;
class PlayerWindow;
class QueueSizeValue;
class SongAdmission;
class SongStart;
class PlayQueue;

class AutoChoice {
 public:
  using Root = ChoiceLibrary::Root;

  // The most-played search runs the window's events when this much time has passed, so with one
  // draw's time on top the window never waits 50 ms.
  static constexpr qint64 kPumpIntervalMs = 40;
  // The most played 70 % of the play-count list (plus one) are candidates.
  static constexpr double kMostPlayedShare = 0.7;

  // usage: path -> count text, ascending by count. Nothing is owned; all outlive this.
  AutoChoice(TStringListEx<QString>& usage, SongStart& start, PlayQueue& queue, SongAdmission& admission,
             ChoiceLibrary& library, PlayerWindow& window, PlayerTicks& ticks,
             const QueueSizeValue& queueSize, const PlayerSeams& seams);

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
  // Queues a chosen song whose file exists; a gone one gets the missing-file hint.
  void queueIfPresent(const TSongPtr& song);

  TStringListEx<QString>& usage_;
  SongStart& start_;
  PlayState& state_;
  QList<TSongPtr>& played_;
  PlayQueue& queue_;
  SongAdmission& admission_;
  ChoiceLibrary& library_;
  PlayerWindow& window_;
  PlayerTicks& ticks_;
  const QueueSizeValue& queueSize_;
  const PlayerSeams& seams_;
  std::mt19937 random_;
};
