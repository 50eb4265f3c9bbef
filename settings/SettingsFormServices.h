#pragma once
// What the settings dialog needs while it is built, before any main window
// exists. Each service is null when there is none; each given one must
// outlive the dialog.

class AudioDeviceNames;
class FontColorChooser;
class InterfaceAddresses;
class LanguageNameAsker;
class RootNameAsker;

struct SettingsFormServices {
  // Names a stored root that has none, and a root as it is added; null: no name.
  RootNameAsker* rootNameAsker = nullptr;
  // The devices of the audio page's lists; null: the lists stay empty.
  AudioDeviceNames* audioDeviceNames = nullptr;
  // The language dialog that "Add language" asks the new name through; null
  // when there is none (the choice is then dropped with a log line).
  LanguageNameAsker* languageNameAsker = nullptr;
  // The colour and font pickers of the "Colors and Fonts" page; null for Qt's dialogs.
  FontColorChooser* fontColorChooser = nullptr;
  // This machine's network interfaces; null for the system's.
  const InterfaceAddresses* interfaceAddresses = nullptr;
};
