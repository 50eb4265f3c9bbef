#pragma once
// The playback assembled: the song start (with the play state, the history, the played list, the
// play counts and the durations), the play loop, the song admission, the automatic choice, the
// play control and the handlers of the sound settings, wired to each other here and nowhere else. It owns the
// main queue (stepping its admission on its own timer), the play-count and duration lists; it holds the audio
// engine, the settings' sound values and the main video player it is given, and serves the queue and the
// engine as their host. The window reaches it through its parts; it reaches the screen through
// PlayerWindow, the library through ChoiceLibrary and everything else outside the playback through
// PlayerInputs, so tests build the very same wiring around fakes.

#include <QString>
#include <QTimer>

#include "core/TSong.h"
#include "core/TStringListEx.h"
#include "playback/AudioEngineHost.h"
#include "playback/AutoChoice.h"
#include "playback/CreditKeys.h"
#include "playback/PlayControl.h"
#include "playback/PlayCountLists.h"
#include "playback/PlayLoop.h"
#include "playback/PlayQueue.h"
#include "playback/PlayerInputs.h"
#include "playback/PlayerSeams.h"
#include "playback/QueueCommands.h"
#include "playback/QueueHost.h"
#include "playback/RadioSwitch.h"
#include "playback/SongAdmission.h"
#include "playback/SongStart.h"
#include "playback/SoundSettingsHandlers.h"
#include "playback/SystemPlayerSeams.h"
#include "playback/radio/FactoryRadioThreads.h"
#include "playback/radio/RadioMode.h"

class AudioValues;
class ChoiceLibrary;
class MediaPlayerControl;
class NowPlayingObserver;
class PlayerWindow;
class TAudioHandler;

class Player : private QueueHost, private AudioEngineHost, private RadioSwitch {
 public:
  using List = PlayCountLists::List;

  // Nothing given is owned; all outlive the player except mainPlayer (see ForgetMainPlayer). The
  // player becomes the host of the queue and the engine until it is destroyed.
  Player(PlayerWindow& window, const PlayerInputs& inputs, ChoiceLibrary& library, TAudioHandler& engine,
         AudioValues& values, PlayCountLists& lists, MediaPlayerControl* mainPlayer,
         const PlayerSeams& seams = SystemPlayerSeams::Instance());
  ~Player() override;
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  SongStart& Start() { return start_; }
  PlayLoop& Loop() { return loop_; }
  SongAdmission& Admission() { return admission_; }
  AutoChoice& Chooser() { return chooser_; }
  PlayControl& Control() { return control_; }
  QueueCommands& Commands() { return commands_; }
  // The main queue; its views and the window attach to it as observers.
  PlayQueue& Queue() { return queue_; }
  // Steps the queue's admission every PlayQueue::kAdmissionStepMs while scanned picks wait.
  QTimer& QueueTimer() { return queueTimer_; }
  // Tests and benchmarks step the queue themselves: the timer stays off.
  void StepAdmissionByHand();
  // The window the assembly plays into.
  PlayerWindow& Window() { return window_; }
  AudioValues& Values() { return values_; }
  TAudioHandler& Engine() { return engine_; }

  // The play counts and lengths it was given.
  List& UsageList() { return usageList_; }
  List& DurationList() { return durationList_; }
  // The play-count file was read into UsageList: its index and room are made now, outside a tick.
  void UsageListRead();

  // The main window's player is about to be deleted at exit.
  void ForgetMainPlayer() { start_.ForgetMainPlayer(); }
  // The engine goes back to its default host now: at exit the engine may be freed before the
  // player, which then leaves it alone.
  void ReleaseEngine();

  // The coin keys of credit mode, which the window's key hook hands every key press to. Made with
  // the player, they give the queue the credit count kept from the last run.
  CreditKeys& Credits() { return credits_; }
  // Radio mode: the radio panel, its stations and the radio screen.
  RadioMode& Radio() { return radio_; }

  // Told of every change of the current song; null for nobody. The observer outlives its
  // registration.
  void SetNowPlayingObserver(NowPlayingObserver* observer) { start_.SetNowPlayingObserver(observer); }
  NowPlayingObserver* GetNowPlayingObserver() const { return start_.GetNowPlayingObserver(); }

 private:
  // The queue's host.
  std::recursive_mutex* SongLock() override { return &start_.SongLock(); }
  TSongPtr CurrentSong() override { return start_.CurrentSong(); }
  void ForgetCurrentSong() override { start_.ResetCurrentSong(); }
  int SecondsLeft() override { return start_.SecondsLeft(); }
  void DropCovers(const TSongPtr& song) override;
  void PickReady() override;
  // The engine's host.
  bool IsEqualizerOn() override;
  bool IsNormalizerOn() override;
  void ShowHint(const QString& title, const QString& text) override;
  QString Translate(const QString& text) override;
  void StopStreamedPlayback() override;
  void RadioStreamEnded() override;
  // Radio mode as the song start and the admission reach it.
  void StopRadio(bool hidePanel) override { radio_.StopRadio(hidePanel); }
  void RadioStationStopped() override { radio_.ForgetNode(nullptr); }

  PlayerWindow& window_;
  StreamedSongs& streamed_;
  TAudioHandler& engine_;
  AudioValues& values_;
  const PlayerSeams& seams_;
  bool engineHeld_ = true;
  List& usageList_;
  List& durationList_;
  // Built before every part that takes it, and gone after them.
  PlayQueue queue_;
  QTimer queueTimer_;
  bool timedAdmission_ = true;
  SongStart start_;
  // The loop, the admission and the choice reach each other both ways: each is handed the others
  // by reference here, and none calls another while being built.
  PlayLoop loop_;
  SongAdmission admission_;
  AutoChoice chooser_;
  QueueCommands commands_;
  PlayControl control_;
  SoundSettingsHandlers soundHandlers_;
  CreditKeys credits_;
  FactoryRadioThreads radioThreads_;
  // Made last, after the loop it stops songs through: the song start and the admission reach it
  // through the player (RadioSwitch), never while they are built.
  RadioMode radio_;
};
