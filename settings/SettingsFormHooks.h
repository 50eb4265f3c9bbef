#pragma once
// What the settings dialog hands over to the main window and the windows it
// opens. The main window binds them once it exists; tests bind doubles. An
// unbound hook means that window is not there: the command logs and ends.

#include <QString>
#include <QStringList>
#include <functional>

class FontColorChooser;
class InterfaceAddresses;
class TBalloonHint;

struct SettingsFormHooks {
  // The main window's balloon control.
  std::function<TBalloonHint*()> balloon;
  // The first-run hint: the library browser gets its "All" sub-library at position 0.
  std::function<void()> addAllSubLibrary;
  std::function<void()> showHelp;
  std::function<void()> showPlaylistManager;
  std::function<void(bool visible)> setTrayIconVisible;
};

class LanguageNameAsker;

// What the settings dialog needs while it is built, before any main window exists.
struct SettingsFormServices {
  // The root-name dialog: the name the operator gives the folder ("" for
  // none); a null proposal leaves the dialog's edit as it stands.
  std::function<QString(const QString& folder, const QString& proposal)> askRootName;
  // The names of the audio engine's output devices, device 1 first.
  std::function<QStringList()> deviceNames;
  // The language dialog that "Add language" asks the new name through; null
  // when there is none (the choice is then dropped with a log line). It must
  // outlive the dialog.
  LanguageNameAsker* languageNameAsker = nullptr;
  // The colour and font pickers of the "Colors and Fonts" page; null for Qt's
  // dialogs. It must outlive the dialog.
  FontColorChooser* fontColorChooser = nullptr;
  // This machine's network interfaces; null for the system's. It must outlive the dialog.
  const InterfaceAddresses* interfaceAddresses = nullptr;
};
