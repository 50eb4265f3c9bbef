/*
 * Runs radio mode on the UI thread while stations connect on a radio thread. PlayRadioNode creates
 * a numbered RadioConnection and starts the thread, which calls Connect; the outcome is queued
 * back to ConnectionDone, where the number and connection_ decide whether it still counts. Reports
 * of new titles and of a stream's end are queued the same way, so the window, the panel and the
 * play state are touched on the UI thread. The panel's visibility serves as the sign that radio
 * mode is on.
 */
#include "playback/radio/RadioMode.h"

#include <QFileInfo>
#include <QTreeWidgetItem>

#include "core/TPropertyStorage.h"
#include "core/Translator.h"
#include "platform/log/Log.h"
#include "playback/AudioValues.h"
#include "playback/PlayLoop.h"
#include "playback/PlayState.h"
#include "playback/PlayerTicks.h"
#include "playback/PlayerWindow.h"
#include "playback/RadioTitles.h"
#include "playback/TAudioHandler.h"
#include "playback/radio/RadioConnection.h"
#include "playback/radio/RadioPanelWindow.h"
#include "playback/radio/RadioThreadRecord.h"

namespace {
const QString kMainFormSection = QStringLiteral("TMainForm");
const QString kNoPicture = QStringLiteral("0");
}  // namespace

RadioMode::RadioMode(PlayerWindow& window, RadioPanelWindow& panel, PlayerTicks& ticks,
                     RadioThreadRecord& threads, TAudioHandler& engine, AudioValues& values, PlayState& state,
                     PlayLoop& loop)
    : window_(window),
      panel_(panel),
      ticks_(ticks),
      threads_(threads),
      engine_(engine),
      values_(values),
      state_(state),
      loop_(loop) {}

RadioMode::~RadioMode() = default;

// --- Texts ---------------------------------------------------------------------------------------

void RadioMode::ShowScreen(const QString& title, const QString& text, const QString& picture) {
  window_.SetInfo(text);
  window_.ShowQueueHint(title, text, picture, kScreenMs);
}

void RadioMode::ShowNoStationChosen() {
  window_.SetInfo(Translate(QStringLiteral("No radio station chosen!")));
  window_.ShowQueueHint(Translate(QStringLiteral("No radio station chosen!")),
                        Translate(QStringLiteral("Please choose a radio station")), kNoPicture, kScreenMs);
}

void RadioMode::ShowConnectionFailed() {
  const QString text = Translate(QStringLiteral("Unable to connect to radio station. Try again!"));
  window_.SetInfo(text);
  window_.ShowQueueHint(Translate(QStringLiteral("Radio station")), text, kNoPicture, kScreenMs);
  state_.songPlaying = false;
}

QString RadioMode::PicturePath() const {
  const QFileInfo playlist(radioUrl_);
  // Looks for a picture beside the station's file. Only the last suffix is replaced:
  // "radio/Jazz.FM.m3u" leads to "radio/Jazz.FM.jpg".
  const QString picture = playlist.path() + QLatin1Char('/') + playlist.completeBaseName() + QStringLiteral(".jpg");
  return QFileInfo::exists(picture) ? picture : kNoPicture;
}

// --- Radio mode ----------------------------------------------------------------------------------

void RadioMode::radioButtonClick() {
  if (!panel_.MayToggleRadio()) return;
  if (panel_.PanelVisible()) {
    StopRadio(true);
    return;
  }
  panel_.ParkCoveringWindows();
  window_.SetPauseCaption(Translate(QStringLiteral("Mute")));
  // The panel must be visible before a station starts, since ConnectionDone takes a hidden panel
  // to mean that the guest has left and stops the radio.
  panel_.ShowPanel();
  // The song ends here, not through the next-song command, which would ask the password again.
  loop_.StopCurrentSong();
  state_.songPlaying = false;
  // PlayRadioNode stores this name, so radio mode starts again with the station chosen last.
  const QString station = TPropertyStorage::ReadString(kMainFormSection, QStringLiteral("PlayingRadio"), QString());
  if (station.isEmpty()) {
    ShowNoStationChosen();
    return;
  }
  // A remembered station that is no longer in the tree connects to nothing and says nothing.
  if (QTreeWidgetItem* node = panel_.FindNode(station)) {
    panel_.SelectNode(node);
    PlayRadioNode(node);
    ticks_.EnableSecondTimer();
  }
}

void RadioMode::PlayRadioNode(QTreeWidgetItem* node) {
  Log::MethodScope scope(QStringLiteral("PlayRadioNode"));
  // A node without a parent is a top-level entry of the tree and is not played.
  if (!node || !node->parent()) return;
  Log::message(QStringLiteral("PlayRadioNode: ") + node->text(0));
  // One connection at a time. The test comes before currentNode_ and radioUrl_ change, so the
  // attempt under way keeps its own name and picture.
  if (threads_.HasRadioThread()) {
    window_.SetInfo(Translate(QStringLiteral("Already connecting! please wait...")));
    window_.ShowQueueHint(Translate(QStringLiteral("Already connecting!")), Translate(QStringLiteral("Please wait...")),
                          kNoPicture, kScreenMs);
    return;
  }
  currentNode_ = node;
  radioUrl_ = panel_.StationPath(node);
  if (radioUrl_ == QStringLiteral("unknown")) {
    const QString text = Translate(QStringLiteral("Radio station url not found! Not connecting..."));
    window_.SetInfo(text);
    window_.ShowQueueHint(Translate(QStringLiteral("Error")), text, kNoPicture, kScreenMs);
    return;
  }
  const QString connecting = Translate(QStringLiteral("Connecting to radio station..."));
  window_.SetInfo(connecting);
  window_.ShowQueueHint(connecting, Translate(QStringLiteral("Please wait...")), kNoPicture, kScreenMs);
  window_.SetPauseCaption(Translate(QStringLiteral("Mute")));
  GiveUpConnection();
  engine_.StopRadio();
  state_.currentDuration = 0;
  // DoMeta skips a text equal to the last one, so without this a new station sending the same
  // title would not have it shown.
  lastRadioMeta_.clear();
  // Stored before the outcome is known, so a station that fails to connect is still the one tried
  // next time.
  TPropertyStorage::WriteString(kMainFormSection, QStringLiteral("PlayingRadio"), node->text(0));
  Log::message(QStringLiteral("Creating radio thread"));
  // Each attempt gets its own object with a fresh givenUp flag, so giving up an old one cannot end
  // the new one.
  connection_ = std::make_shared<RadioConnection>();
  connection_->number = ++connectionNumber_;
  connection_->url = radioUrl_;
  // Read here, on the UI thread: the radio thread asks nothing of the settings.
  connection_->values = values_.GetEqualizerValues(false);
  threads_.StartRadioThread(connection_, *this);
}

void RadioMode::GiveUpConnection() {
  // The flag goes up before the pointer is dropped. The radio thread shares the object, so it can
  // still read the flag after this side has let go.
  if (connection_) connection_->givenUp.store(true);
  connection_.reset();
}

void RadioMode::StopRadio(bool hidePanel) {
  Log::MethodScope scope(QStringLiteral("StopRadio"));
  // Nothing to do outside radio mode. With hidePanel false the mode stays on and waits for another
  // station.
  if (!panel_.PanelVisible()) return;
  ShowNoStationChosen();
  state_.songPlaying = false;
  radioUrl_.clear();
  if (hidePanel) {
    panel_.HidePanel();
    window_.SetPauseCaption(Translate(QStringLiteral("Pause")));
    state_.currentDuration = 0;
    state_.idleHintPending = true;
  }
  // Given up before the stop: a connection still opening then keeps nothing.
  GiveUpConnection();
  if (engine_.IsRadioPlaying()) engine_.StopRadio();
  // Lets PlayRadioNode start another station at once; an answer still to come from the old attempt
  // is dropped in ConnectionDone.
  threads_.ForgetRadioThread();
  currentNode_ = nullptr;
}

void RadioMode::ForgetNode(const QTreeWidgetItem* node) {
  // Null forgets whatever node is current. The pointer is not owned, so this must be called before
  // the tree deletes the node, as ConnectionDone reads its text.
  if (!node || currentNode_ == node) currentNode_ = nullptr;
}

void RadioMode::Shutdown() {
  // Given up first, so that the join does not have to wait for a connection nobody wants.
  GiveUpConnection();
  threads_.JoinRadioThread();
}

// --- The connection --------------------------------------------------------------------------------

void RadioMode::Connect(RadioConnection& connection) {
  // An exception must not escape into the thread. After logging it the method goes on, so the UI
  // thread still gets its answer and can clear the attempt.
  try {
    engine_.PlayRadio(connection.url, connection.values, *this, &connection.givenUp);
  } catch (const std::exception& error) {
    Log::error(QStringLiteral("StartRadio: ") + QString::fromUtf8(error.what()));
  }
  const bool playing = engine_.IsRadioPlaying();
  // Copied out because the queued call may run after the connection object is gone.
  const int number = connection.number;
  QMetaObject::invokeMethod(this, [this, number, playing] { ConnectionDone(number, playing); }, Qt::QueuedConnection);
}

// Runs on the UI thread. If attempt 4 was given up and attempt 5 is open, the answer numbered 4
// does not match and changes nothing; after a plain stop the numbers still match, but connection_
// is null.
void RadioMode::ConnectionDone(int number, bool playing) {
  // A late answer: the connection was given up, so it kept nothing; the newer one answers itself.
  if (number != connectionNumber_ || !connection_) return;
  connection_.reset();
  // Cleared before the outcome is looked at, so a new station can be chosen after a failure too.
  threads_.ForgetRadioThread();
  if (!panel_.PanelVisible()) {
    // The guest left radio mode while it connected.
    engine_.StopRadio();
    return;
  }
  if (!playing || !currentNode_) {
    ShowConnectionFailed();
    return;
  }
  // Station names may start with their number: "12. Jazz FM" shows as "Jazz FM".
  const QString name = currentNode_->text(0);
  const qsizetype dot = name.indexOf(QStringLiteral(". "));
  const QString shown = dot >= 0 ? name.mid(dot + 2) : name;
  ShowScreen(Translate(QStringLiteral("Playing radio")), shown, PicturePath());
  // A title that came in with the connection replaces the station's name right away.
  DoMeta();
  state_.songPlaying = true;
}

void RadioMode::StationEnded() {
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Checked when the queued call runs, not when the stream ended, because the guest may have
        // left in between. ShowConnectionFailed clears songPlaying, so a second report does
        // nothing.
        if (!panel_.PanelVisible() || !state_.songPlaying) return;
        Log::message(QStringLiteral("Radio: the station's stream ended"));
        ShowConnectionFailed();
      },
      Qt::QueuedConnection);
}

// --- Titles ----------------------------------------------------------------------------------------

void RadioMode::RadioMetadataChanged() {
  QMetaObject::invokeMethod(this, [this] { DoMeta(); }, Qt::QueuedConnection);
}

void RadioMode::DoMeta() {
  Log::MethodScope scope(QStringLiteral("DoMeta"));
  // "0" stands for no title. The first source that has data decides: if its text comes out as "0",
  // the later ones are not asked.
  QString text = QStringLiteral("0");
  if (const QByteArray block = engine_.GetRadioMetaTag(); !block.isEmpty())
    text = RadioTitles::DoTagMeta(block);
  else if (const QByteArray comments = engine_.GetRadioOggTags(); !comments.isEmpty())
    text = RadioTitles::DoOGGMeta(comments);
  else if (const QByteArray headers = engine_.GetRadioIcyTags(); !headers.isEmpty())
    text = RadioTitles::DoICYMeta(headers);
  // The same title reported again does not bring the screen up a second time.
  if (text == QStringLiteral("0") || text == lastRadioMeta_) return;
  lastRadioMeta_ = text;
  ShowScreen(Translate(QStringLiteral("Playing radio")), RadioTitles::ShownText(text), PicturePath());
}
