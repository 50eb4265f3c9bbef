#pragma once
// What the ready steps act on in the main window. The main window implements
// it; tests use a recorder.

class ReadyStepTargets {
 public:
  virtual ~ReadyStepTargets() = default;

  // The remote-control server starts again, so it answers now that the player is ready.
  virtual void RestartRemoteControl() = 0;
  // With the settings dialog's streaming switch on, the streaming service logs in with its account.
  virtual void LogInToStreaming() = 0;
  // The playlist manager fills its library view when it is stale.
  virtual void RefreshPlaylistManager() = 0;
  // The last focused control gets the focus back when the window shows.
  virtual void FocusBack() = 0;
  // Selects and chooses the first row of the browser's shown sub-library.
  virtual void SelectFirstLibraryRow() = 0;
  // The application key hook starts handing every key press to the credit keys.
  virtual void EnableKeyHook() = 0;
  // Both icon bars and their entries shown or hidden by their options.
  virtual void ShowIconBars() = 0;
  virtual void ShowNewsPanel() = 0;
};
