/*
 * Slider moves leave through the position slots: the three volume slots go by way of moveVolume,
 * which snaps the position before it reaches the partner's AudioValues, while the microphone slot
 * hands its position on as it is. Changes come back through followVolume, with the slider's
 * signals blocked, so the two sides do not echo each other. Showing the dialog copies the
 * partner's state and restores the window's place, and done() saves both the place and the
 * settings before the dialog goes. Without a partner the sliders still move, but no volume is read
 * or written.
 */
#include "playback/TVolumeForm.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QToolButton>

#include "controls/TTouchTrackBar.h"
#include "controls/TWindowMagnet.h"
#include "core/TPropertyStorage.h"
#include "platform/log/Log.h"
#include "playback/AudioValues.h"
#include "playback/VolumeDialogPartner.h"
#include "ui_TVolumeForm.h"

namespace {

constexpr int kMagnetRange = 20;

// Black fading to a deep blue, inside a thin light frame.
QPixmap volumeBackground() {
  QImage picture(TVolumeForm::kWidth, TVolumeForm::kHeight, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&picture);
  QLinearGradient shade(0, 0, 0, TVolumeForm::kHeight);
  shade.setColorAt(0.0, QColor(0x08, 0x0a, 0x10));
  shade.setColorAt(1.0, QColor(0x14, 0x22, 0x38));
  painter.fillRect(picture.rect(), shade);
  painter.setPen(QColor(0x5a, 0x70, 0x88));
  painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
  return QPixmap::fromImage(picture);
}

}  // namespace

TVolumeForm::TVolumeForm(QWidget* owner)
    : QDialog(owner, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      ui_(std::make_unique<Ui::TVolumeForm>()) {
  ui_->setupUi(this);
  setObjectName(QStringLiteral("VolumeForm"));
  setFixedSize(kWidth, kHeight);
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  setPalette(black);
  setAutoFillBackground(true);
  ui_->Image1->setPixmap(volumeBackground());
  // Puts the picture behind its sibling widgets, which it would otherwise cover.
  ui_->Image1->lower();
  ui_->trackBarRandomPlayback->SetShowValues(false);
  ui_->trackBarMic->SetShowValues(false);
  magnet_ = new TWindowMagnet(this, kMagnetRange);
  // After the magnet, so this filter sees a press on the background before the magnet takes it.
  installEventFilter(this);
  connect(ui_->CloseButton, &QToolButton::clicked, this, &TVolumeForm::CloseButtonClick);
  // valueChanged comes for setValue in code as well as for a drag, so code that only mirrors a
  // value has to use setQuietly.
  connect(ui_->trackBarMic, &QSlider::valueChanged, this, &TVolumeForm::trackBarMicPositionChanged);
  connect(ui_->trackBarPlayback, &QSlider::valueChanged, this, &TVolumeForm::trackBarPlaybackPositionChanged);
  connect(ui_->trackBarRandomPlayback, &QSlider::valueChanged, this,
          &TVolumeForm::trackBarRandomPlaybackPositionChanged);
  connect(ui_->trackBarMaster, &QSlider::valueChanged, this, &TVolumeForm::trackBarMasterPositionChanged);
}

TVolumeForm::~TVolumeForm() = default;

void TVolumeForm::SetPartner(VolumeDialogPartner* partner) {
  // Drops both connections to the old model, the lambda's too, since this dialog is its context
  // object. The old partner is still called here, so it must be alive: unbind it before it is
  // destroyed.
  if (partner_) disconnect(&partner_->Volumes(), nullptr, this, nullptr);
  partner_ = partner;
  if (!partner_) return;
  AudioValues& volumes = partner_->Volumes();
  // Whatever moves the settings' sliders moves these too.
  connect(&volumes, &AudioValues::PositionChanged, this, &TVolumeForm::followVolume);
  connect(&volumes, &AudioValues::SwitchChanged, this, [this](AudioValues::Switch which, bool on) {
    if (which == AudioValues::Switch::SeparateRandomVolume) showRandomSlider(on);
  });
}

void TVolumeForm::setQuietly(QSlider* slider, int position) {
  // The slider still takes and shows the new position; only its signals are held back until the
  // function returns, so the position slots do not run.
  const QSignalBlocker quiet(slider);
  slider->setValue(position);
}

void TVolumeForm::followVolume(int value, int position) {
  if (value == AudioValues::Master) setQuietly(ui_->trackBarMaster, position);
  if (value == AudioValues::Playback) setQuietly(ui_->trackBarPlayback, position);
  if (value == AudioValues::RandomPlayback) setQuietly(ui_->trackBarRandomPlayback, position);
}

void TVolumeForm::showRandomSlider(bool separate) {
  ui_->trackBarRandomPlayback->setEnabled(separate);
  ui_->trackBarRandomPlayback->SetShowValues(separate);
}

void TVolumeForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

// The settings' positions in the order microphone, playback, random playback, master.
void TVolumeForm::FormShow() {
  if (partner_) {
    const bool microphone = partner_->MicrophoneAvailable();
    ui_->trackBarMic->setEnabled(microphone);
    setQuietly(ui_->trackBarMic, partner_->MicrophonePosition());
    const AudioValues& volumes = partner_->Volumes();
    setQuietly(ui_->trackBarPlayback, volumes.Position(AudioValues::Playback));
    setQuietly(ui_->trackBarRandomPlayback, volumes.Position(AudioValues::RandomPlayback));
    setQuietly(ui_->trackBarMaster, volumes.Position(AudioValues::Master));
    showRandomSlider(volumes.IsSeparateRandomVolume());
  }
  TPropertyStorage::RestoreFormPosition(this, true);
}

void TVolumeForm::trackBarMicPositionChanged(int position) {
  if (partner_) partner_->SetMicrophonePosition(position);
}

void TVolumeForm::trackBarPlaybackPositionChanged(int position) {
  moveVolume(ui_->trackBarPlayback, AudioValues::Playback, position);
}

void TVolumeForm::trackBarRandomPlaybackPositionChanged(int position) {
  moveVolume(ui_->trackBarRandomPlayback, AudioValues::RandomPlayback, position);
}

void TVolumeForm::trackBarMasterPositionChanged(int position) {
  moveVolume(ui_->trackBarMaster, AudioValues::Master, position);
}

// As on the settings page, the slider stops on the step nearest to the finger.
void TVolumeForm::moveVolume(TTouchTrackBar* slider, int value, int position) {
  // If NearestStep(43) gives 45, setValue(45) raises valueChanged again, the slot comes back here
  // with 45, and that call writes 45 to the model. The first call returns without writing 43. This
  // relies on a step being its own nearest step; otherwise the calls would go on.
  const int snapped = slider->NearestStep(position);
  if (snapped != position) {
    slider->setValue(snapped);
    return;
  }
  if (partner_) partner_->Volumes().SetPosition(value, position);
}

void TVolumeForm::CloseButtonClick() { close(); }

void TVolumeForm::FormCloseQuery() {
  Log::message(objectName() + QStringLiteral(": FormCloseQuery"));
  TPropertyStorage::SaveFormPosition(this);
  if (partner_) partner_->SaveSettings();
}

// close(), Escape and reject() all end in this call, so the saving happens once, in one place,
// while the window still stands where the operator left it.
void TVolumeForm::done(int result) {
  FormCloseQuery();
  QDialog::done(result);
}

// A click on the background puts the dialog away; a drag moves it (the magnet's part).
bool TVolumeForm::eventFilter(QObject* watched, QEvent* event) {
  // Completes is offered each event of this window, because it has to see the press to judge the
  // release. Returning true ends the event here, before the magnet's filter.
  if (watched == this && background_.Completes(event)) {
    close();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
