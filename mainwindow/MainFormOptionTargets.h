#pragma once
// The main window as the option effects see it: the settings dialog changes
// the window's bars, lists, queue, library and second-monitor windows through
// this, reaching the window through its public commands. A child of the main
// window; it registers with the settings dialog when made and lets go of it
// when the window goes.

#include <QObject>
#include <QPointer>

#include "settings/OptionTargets.h"

class QSlider;
class TMainForm;
class TSettingsForm;

class MainFormOptionTargets : public QObject, public OptionTargets {
  Q_OBJECT
 public:
  // positionSlider: the window's song-position slider.
  MainFormOptionTargets(TMainForm& window, QSlider& positionSlider, TSettingsForm* dialog);
  ~MainFormOptionTargets() override;

  bool Started() const override;
  bool Windowed() const override;
  void CloseMainWindow() override;
  QRect MainWindowBounds() const override;
  void SetIconBarVisible(Bar bar, bool visible) override;
  void SetIconBarEntriesVisible(Bar bar, const QList<int>& entries, bool visible) override;
  void SetListFlag(ListFlag flag, bool on) override;
  void ClearLibrarySelection() override;
  void SetQueueCreditMode(bool on, const QString& countText) override;
  void SetPositionSliderVisible(bool visible) override;
  void SetSearchPlayNowVisible(bool visible) override;
  void SetDragZone(bool on) override;
  void RebuildLibrary() override;
  void ReloadSkin() override;
  void LoadSkin(const QString& fileName) override;
  bool SpectrumBusy() const override;
  void SetSpectrumBusy(bool busy) override;
  void ExportLibrary(bool refreshPlaylistManager) override;
  void EmptyLibrary() override;
  void ImportLibrary(int sortMode) override;
  int FirstNonPrimaryMonitor() const override;
  void ShowSpectrumWindow(int monitor) override;
  void CloseSpectrumWindow() override;
  void SetSecondaryMonitorRes() override;
  void RestoreSecondaryMonitorRes() override;
  QRect SecondaryMonitorRect() const override;
  void PlaceCoverPlayingWindow(const QRect& bounds) override;
  void ParkCoverPlayingWindow() override;
  void ParkCoverWindows() override;
  void ShowInformationBalloon(const QString& title, const QString& text, QWidget* anchor,
                              int durationMs) override;
  std::optional<QString> AskNewPassword() override;
  void DisableSecondTimer() override;
  void EnableSecondTimer() override;
  bool ChooseRandomPlaylist() override;
  QList<QWidget*> SkinButtons() const override;
  void SetVisualisation(int index) override;

 private:
  TMainForm& window_;
  QSlider& positionSlider_;
  QPointer<TSettingsForm> dialog_;
};
