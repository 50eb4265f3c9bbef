#pragma once
// The player as the settings dialog's audio pages see it: the engine's devices and the song
// list's pre-listen buttons. Owned by the jukebox with its player; registers with the dialog when
// made and lets go of it when the engine is released or the player goes.

#include <QPointer>

#include "settings/AudioSettingsTargets.h"

class LibraryViews;
class TAudioHandler;
class TSettingsForm;

class JukeboxAudioSettings : public AudioSettingsTargets {
 public:
  // The engine and the song list's view outlive this; the dialog may go first.
  JukeboxAudioSettings(TAudioHandler& engine, LibraryViews& views, TSettingsForm* dialog);
  ~JukeboxAudioSettings() override;
  JukeboxAudioSettings(const JukeboxAudioSettings&) = delete;
  JukeboxAudioSettings& operator=(const JukeboxAudioSettings&) = delete;

  int SetPlaybackDevice(int device) override;
  int SetPreviewDevice(int device) override;
  void PreviewSwitched(bool on) override;

 private:
  TAudioHandler& engine_;
  LibraryViews& views_;
  QPointer<TSettingsForm> dialog_;
};
