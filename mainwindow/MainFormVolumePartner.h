#pragma once
// The settings dialog as the volume dialog mirrors it, handed over by the main
// window: its volumes, its microphone slider and its saving. Bound to the
// volume dialog for as long as both live: going away, it unbinds itself.

#include <QPointer>

#include "playback/VolumeDialogPartner.h"

class TSettingsForm;
class TVolumeForm;

class MainFormVolumePartner : public VolumeDialogPartner {
 public:
  MainFormVolumePartner(TSettingsForm& settings, TVolumeForm& dialog);
  ~MainFormVolumePartner() override;
  MainFormVolumePartner(const MainFormVolumePartner&) = delete;
  MainFormVolumePartner& operator=(const MainFormVolumePartner&) = delete;

  AudioValues& Volumes() override;
  int MicrophonePosition() override;
  void SetMicrophonePosition(int position) override;
  bool MicrophoneAvailable() override;
  void SaveSettings() override;

 private:
  TSettingsForm& settings_;
  QPointer<TVolumeForm> dialog_;  // the factory may delete it first
};
