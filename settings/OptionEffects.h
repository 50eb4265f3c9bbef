#pragma once
// Applies a changed option of the settings dialog's list to the running
// program at once: the row the list has selected is matched against the
// options in a fixed order, the first match acts and ends the work; a row that
// is no option is a skin button's, whose button follows its tick.

#include <QRect>
#include <QString>
#include <functional>
#include <memory>

enum class AccessLock;
class OptionTargets;
class PointerConfinement;
class TOptionListModel;
class TSettingsForm;

class OptionEffects {
 public:
  OptionEffects(TSettingsForm& dialog, TOptionListModel& options);
  ~OptionEffects();

  // Null until the main window hands itself over; effects on it wait till then.
  void SetTargets(OptionTargets* targets) { targets_ = targets; }
  OptionTargets* Targets() const { return targets_; }
  // Replaces the display's pointer confinement (tests watch it).
  void SetPointerConfinement(std::unique_ptr<PointerConfinement> service);
  PointerConfinement& Pointer() { return *pointer_; }

  // Logs the change of the selected row and applies it.
  void Apply();

  // The largest square on the monitor whose side is a multiple of 240, centred.
  static QRect CoverPlayingRect(const QRect& monitor);
  // The command line that starts the program again in the same window mode.
  static QString RestartCommand(const QString& appDir, bool windowed);

 private:
  struct Effect;
  static const Effect* effects(int& count);
  void applySkinButton(int row);
  bool isOn(int row) const;
  void closeDialog();
  void rebuildLibrary();
  void restart();
  void secondMonitorVideo(bool on);
  void secondMonitorVisualisation(bool on);
  void playingCover(bool on);
  void lockPointer(int row, bool on);
  void choosePlaylist(bool on);
  void setFadeControlsEnabled(bool on);
  // A lock switched off forgets its password; switched on, it asks for a new one.
  void setPassword(AccessLock lock, bool on);

  TSettingsForm& dialog_;
  TOptionListModel& options_;
  OptionTargets* targets_ = nullptr;
  std::unique_ptr<PointerConfinement> pointer_;
};
