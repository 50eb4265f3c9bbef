// The microphone slider of the audio page and the microphone line of the sound card it sets; the
// master line beside it.

#include <QSlider>

#include "platform/log/Log.h"
#include "platform/mixer/MakeSoundMixer.h"
#include "platform/mixer/SoundMixer.h"
#include "settings/TLineCombo.h"
#include "settings/TSettingsForm.h"
#include "ui_TSettingsForm.h"

// The slider starts at the line's level and is enabled exactly when the line can be set: writing
// the level back is the proof, and it changes nothing.
void TSettingsForm::SetupMixerLines() {
  mixer_ = MakeSoundMixer();
  microPhoneLine_ = std::make_unique<TLineCombo>(*mixer_);
  microPhoneLine_->SetLineType(TLineCombo::LineType::SRC_MICROPHONE);
  microPhoneLine_->SetDevice(0);
  masterLine_ = std::make_unique<TLineCombo>(*mixer_);
  masterLine_->SetLineType(TLineCombo::LineType::MasterOutPut);
  masterLine_->SetDevice(0);
  const quint16 level = microPhoneLine_->GetVolume();
  const bool microphone = microPhoneLine_->SetVolume(level);
  if (!microphone) Log::message(QStringLiteral("Mixer: no microphone line to set"));
  ui_->trackBarMic->setValue(level);
  ui_->trackBarMic->setEnabled(microphone);
  connect(ui_->trackBarMic, &QSlider::valueChanged, this,
          [this](int position) { microPhoneLine_->SetVolume(quint16(qBound(0, position, 65535))); });
}

int TSettingsForm::MicrophonePosition() const { return ui_->trackBarMic->value(); }

void TSettingsForm::SetMicrophonePosition(int position) { ui_->trackBarMic->setValue(position); }

bool TSettingsForm::MicrophoneAvailable() const { return ui_->trackBarMic->isEnabled(); }
