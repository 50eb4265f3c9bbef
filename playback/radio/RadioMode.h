#pragma once
// Radio mode: the radio panel in place of the library, a station chosen in its tree connected on a
// radio thread, and the queue's bubble turned into the radio screen ("Playing radio", the station,
// then the title on air). Owned by the player; everything here runs on the UI thread except
// Connect (the radio thread) and RadioMetadataChanged (the audio library's thread), which hand
// their outcome over to it.

#include <QObject>
#include <QString>
#include <memory>

#include "playback/RadioMetadataListener.h"
#include "playback/radio/RadioConnector.h"

class AudioValues;
class PlayLoop;
class PlayerTicks;
class PlayerWindow;
class QTreeWidgetItem;
class RadioPanelWindow;
class RadioThreadRecord;
class TAudioHandler;
struct PlayState;
struct RadioConnection;

class RadioMode : public QObject, private RadioMetadataListener, private RadioConnector {
  Q_OBJECT
 public:
  // The radio screen stays until another bubble or a song replaces it.
  static constexpr qint64 kScreenMs = 1000000000;

  RadioMode(PlayerWindow& window, RadioPanelWindow& panel, PlayerTicks& ticks, RadioThreadRecord& threads,
            TAudioHandler& engine, AudioValues& values, PlayState& state, PlayLoop& loop);
  ~RadioMode() override;

  // Toggles radio mode: off when the panel shows, else on with the station played last.
  void radioButtonClick();
  // Connects to a station node; groups and a second request while connecting do nothing more
  // than say so.
  void PlayRadioNode(QTreeWidgetItem* node);
  // Stops the station; with hidePanel leaves radio mode too.
  void StopRadio(bool hidePanel);
  // The node goes from the tree (or the station gave way to a song): forget it as the one playing.
  void ForgetNode(const QTreeWidgetItem* node);
  // The station's stream ended by itself; from any thread.
  void StationEnded();
  // At exit: gives a connection in progress up and waits for its thread.
  void Shutdown();

  QTreeWidgetItem* CurrentRadioNode() const { return currentNode_; }
  const QString& RadioUrl() const { return radioUrl_; }
  const QString& LastRadioMeta() const { return lastRadioMeta_; }

 private:
  void Connect(RadioConnection& connection) override;
  void RadioMetadataChanged() override;
  // The outcome of connection `number`, on the UI thread.
  void ConnectionDone(int number, bool playing);
  void DoMeta();
  void ShowScreen(const QString& title, const QString& text, const QString& picture);
  void ShowNoStationChosen();
  void ShowConnectionFailed();
  QString PicturePath() const;
  void GiveUpConnection();

  PlayerWindow& window_;
  RadioPanelWindow& panel_;
  PlayerTicks& ticks_;
  RadioThreadRecord& threads_;
  TAudioHandler& engine_;
  AudioValues& values_;
  PlayState& state_;
  PlayLoop& loop_;

  QTreeWidgetItem* currentNode_ = nullptr;
  QString radioUrl_;
  QString lastRadioMeta_;
  int connectionNumber_ = 0;
  std::shared_ptr<RadioConnection> connection_;
};
