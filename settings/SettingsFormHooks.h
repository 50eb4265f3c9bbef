#pragma once
// What the settings dialog hands over to the main window and the windows it
// opens. The main window implements it and hands it to the dialog; tests hand
// doubles. While none is given that window is not there: the command ends.

class TBalloonHint;

class SettingsFormHooks {
 public:
  virtual ~SettingsFormHooks() = default;

  // The main window's balloon control; null while it has none.
  virtual TBalloonHint* Balloon() = 0;
  // The first-run hint: the library browser gets its "All" sub-library at position 0.
  virtual void AddAllSubLibrary() = 0;
  virtual void ShowHelp() = 0;
  virtual void ShowPlaylistManager() = 0;
  virtual void SetTrayIconVisible(bool visible) = 0;
};
