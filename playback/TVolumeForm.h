#pragma once
// The volume dialog: the operator changes the master, playback, random
// playback and microphone levels without opening the settings dialog. Its
// sliders mirror the settings dialog's sliders of the same names: it copies
// them when shown, every move goes back through the settings' own door, and it
// follows every change made there. Created once by the object factory, which
// also deletes it at exit; it has no Qt parent, so nothing else deletes it.

#include <QDialog>
#include <memory>

#include "controls/BackgroundClick.h"

namespace Ui {
class TVolumeForm;
}

class AudioValues;
class QSlider;
class TTouchTrackBar;
class TWindowMagnet;
class VolumeDialogPartner;

class TVolumeForm : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kWidth = 390;
  static constexpr int kHeight = 290;

  explicit TVolumeForm(QWidget* owner = nullptr);
  ~TVolumeForm() override;

  // The settings side, bound for as long as it lives; null: the sliders mirror nothing.
  void SetPartner(VolumeDialogPartner* partner);
  VolumeDialogPartner* Partner() const { return partner_; }

 public slots:
  void trackBarMicPositionChanged(int position);
  void trackBarPlaybackPositionChanged(int position);
  void trackBarRandomPlaybackPositionChanged(int position);
  void trackBarMasterPositionChanged(int position);
  void CloseButtonClick();

 protected:
  void showEvent(QShowEvent* event) override;
  // Every way of closing passes here.
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormShow();
  void FormCloseQuery();
  void followVolume(int value, int position);
  void showRandomSlider(bool separate);
  void setQuietly(QSlider* slider, int position);
  void moveVolume(TTouchTrackBar* slider, int value, int position);

  std::unique_ptr<Ui::TVolumeForm> ui_;
  VolumeDialogPartner* partner_ = nullptr;
  TWindowMagnet* magnet_ = nullptr;
  // Where the window stood when the background was pressed: unmoved at the release, it was a click.
  BackgroundClick background_{*this};
};
