/*
 * Builds the playback parts, hands them references to one another, and then serves as host to both
 * the queue and the engine. A pick reported by the scanner thread is posted to the queue timer's
 * thread, where the timer admits songs until no ready pick is left. Most host calls are simply
 * forwarded to the part or window that can answer them. Teardown runs the other way: admission
 * stops, the queue gets an idle host, and the engine is released last.
 */
#include "playback/Player.h"

#include "core/Translator.h"
#include "platform/audio/AudioLibrary.h"
#include "playback/AudioValues.h"
#include "playback/DefaultAudioEngineHost.h"
#include "playback/IdleQueueHost.h"
#include "playback/PlayerWindow.h"
#include "playback/StreamedSongs.h"
#include "playback/TAudioHandler.h"

// The window must already be able to return its radio panel, because RadioPanel() is called while
// the members are being built.
Player::Player(PlayerWindow& window, const PlayerInputs& inputs, ChoiceLibrary& library,
               TAudioHandler& engine, AudioValues& values, PlayCountLists& lists,
               MediaPlayerControl* mainPlayer, const PlayerSeams& seams)
    : window_(window),
      streamed_(inputs.streamed),
      engine_(engine),
      values_(values),
      seams_(seams),
      usageList_(lists.usage),
      durationList_(lists.durations),
      start_(usageList_, durationList_, lists.durationsLock, &engine, &values, mainPlayer, window,
             inputs.streamed, *this),
      loop_(start_, queue_, engine, values, chooser_, window, inputs.access, inputs.readiness, seams_),
      admission_(queue_, start_, loop_, window, *this, inputs.queueSize, seams_),
      chooser_(usageList_, start_, queue_, admission_, library, window, inputs.ticks, inputs.queueSize,
               seams_),
      commands_(start_, loop_, queue_, window, inputs.ticks, inputs.access, seams_),
      control_(start_, loop_, queue_, engine, values, window, inputs.ticks, inputs.access, commands_),
      soundHandlers_(values, engine, start_, control_),
      credits_(queue_, window, inputs.ticks),
      radio_(window, window.RadioPanel(), inputs.ticks, radioThreads_, engine, values, start_.State(),
             loop_) {
  queue_.SetHost(*this);
  engine_.SetHost(*this);
  queueTimer_.setInterval(PlayQueue::kAdmissionStepMs);
  QObject::connect(&queueTimer_, &QTimer::timeout, &queueTimer_, [this] {
    queue_.AdmitNext();
    // Nothing left to admit: the next scanned pick starts the steps again.
    if (!queue_.HasReadyPicks()) queueTimer_.stop();
  });
}

Player::~Player() {
  timedAdmission_ = false;
  queueTimer_.stop();
  // Must precede the members' destruction: the queue outlives most parts and joins its scanner
  // only in its own destructor. SetHost takes the scan lock, so a notice in progress finishes
  // first and later ones reach the idle host.
  queue_.SetHost(IdleQueueHost::Instance());
  ReleaseEngine();
}

void Player::ReleaseEngine() {
  // Makes a second call do nothing, so the destructor leaves the engine untouched after an early
  // release at exit.
  if (!engineHeld_) return;
  engineHeld_ = false;
  // The station's title notices name radio mode, which goes with the player: the station goes
  // first, and the notices already raised are delivered before.
  radio_.Shutdown();
  engine_.StopRadio();
  AudioLibrary::waitForSyncs();
  soundHandlers_.Release();
  engine_.SetHost(DefaultAudioEngineHost::Instance());
}

// Stopping the timer alone would not last, since the next ready pick would start it again; the
// cleared flag prevents that.
void Player::StepAdmissionByHand() {
  timedAdmission_ = false;
  queueTimer_.stop();
}

void Player::PickReady() {
  // The scanner's thread: the timer is started on its own.
  QMetaObject::invokeMethod(
      &queueTimer_,
      [this] {
        // Checked on delivery, so a notice posted before admission was switched off starts
        // nothing. Restarting a running timer would reset its interval: a pick arriving 30 ms into
        // the 50 ms step would delay admission to 80 ms.
        if (timedAdmission_ && !queueTimer_.isActive()) queueTimer_.start();
      },
      Qt::QueuedConnection);
}

void Player::UsageListRead() { start_.Counts().ListRead(); }

void Player::DropCovers(const TSongPtr& song) { window_.DropQueueCovers(song); }

bool Player::IsEqualizerOn() { return values_.IsEqualizerOn(); }

bool Player::IsNormalizerOn() { return values_.IsNormalizerOn(); }

void Player::ShowHint(const QString& title, const QString& text) {
  window_.ShowQueueHint(title, text, QStringLiteral("0"), TAudioHandler::kHintMs);
}

// The leading :: selects the free function; without it this method would call itself endlessly.
QString Player::Translate(const QString& text) { return ::Translate(text); }

void Player::StopStreamedPlayback() { streamed_.StopStreamed(); }

// On the library's sync thread: radio mode tells the guests on the UI thread.
void Player::RadioStreamEnded() { radio_.StationEnded(); }
