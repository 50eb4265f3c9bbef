#pragma once
// The player as the settings dialog's audio pages see it: the engine's devices and the song
// list's pre-listen buttons. Registers with the dialog when made and lets go of it when the
// window's player goes.

#include <QPointer>

#include "settings/AudioSettingsTargets.h"

class LibraryViews;
class TAudioHandler;
class TSettingsForm;

class MainFormAudioSettings : public AudioSettingsTargets {
 public:
  // The engine and the song list's view outlive this; the dialog may go first.
  MainFormAudioSettings(TAudioHandler& engine, LibraryViews& views, TSettingsForm* dialog);
  ~MainFormAudioSettings() override;
  MainFormAudioSettings(const MainFormAudioSettings&) = delete;
  MainFormAudioSettings& operator=(const MainFormAudioSettings&) = delete;

  int SetPlaybackDevice(int device) override;
  int SetPreviewDevice(int device) override;
  void PreviewSwitched(bool on) override;

 private:
  TAudioHandler& engine_;
  LibraryViews& views_;
  QPointer<TSettingsForm> dialog_;
};
