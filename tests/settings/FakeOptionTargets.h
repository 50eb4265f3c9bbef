/*
 * Stands in for the main window by turning requests into text lines appended to one list, so a
 * test can compare both what was asked and in which order. Questions are answered from public
 * fields that the test sets beforehand and leave no line, except for the new password and the
 * random playlist, which are recorded as well as answered. Visualisation changes go to a list of
 * their own, and the spectrum's busy state is only a flag. The lists are not emptied here, so a
 * test that wants the calls of one change clears them first.
 */
#pragma once
// The main window as the option effects see it, recording what they ask of
// it in order ("ListFlag 3 on", "DisableSecondTimer", ...).

#include <QStringList>
#include <QWidget>
#include <optional>
#include <stdexcept>

#include "settings/OptionTargets.h"

class FakeOptionTargets : public OptionTargets {
 public:
  bool Started() const override { return started; }
  bool Windowed() const override { return windowed; }
  void CloseMainWindow() override { calls << QStringLiteral("CloseMainWindow"); }
  QRect MainWindowBounds() const override { return bounds; }
  void SetIconBarVisible(Bar bar, bool visible) override {
    calls << QStringLiteral("Bar %1 %2").arg(barName(bar), onOff(visible));
  }
  void SetIconBarEntriesVisible(Bar bar, const QList<int>& entries, bool visible) override {
    QStringList numbers;
    // Several entries share one line in the order given: 11 and 12 switched on in the main bar
    // read "Entries main 11,12 on".
    for (int entry : entries) numbers << QString::number(entry);
    calls << QStringLiteral("Entries %1 %2 %3")
                 .arg(barName(bar), numbers.join(QLatin1Char(',')), onOff(visible));
  }
  void SetListFlag(ListFlag flag, bool on) override {
    // The flag is written as its enum number, so the text depends on the order of ListFlag. A test
    // that builds its expected line with the same cast keeps matching when the enum is reordered.
    calls << QStringLiteral("ListFlag %1 %2").arg(int(flag)).arg(onOff(on));
  }
  void ClearLibrarySelection() override { calls << QStringLiteral("ClearLibrarySelection"); }
  void SetQueueCreditMode(bool on, const QString& countText) override {
    calls << QStringLiteral("Credit %1 %2").arg(onOff(on), countText);
  }
  void SetPositionSliderVisible(bool visible) override {
    calls << QStringLiteral("Slider ") + onOff(visible);
  }
  void SetSearchPlayNowVisible(bool visible) override {
    calls << QStringLiteral("PlayNow ") + onOff(visible);
  }
  void SetDragZone(bool on) override { calls << QStringLiteral("DragZone ") + onOff(on); }
  void RebuildLibrary() override { calls << QStringLiteral("RebuildLibrary"); }
  void ReloadSkin() override { calls << QStringLiteral("ReloadSkin"); }
  void LoadSkin(const QString& fileName) override {
    calls << QStringLiteral("LoadSkin ") + fileName;
    // The call and the busy flag are noted before the throw, so a test can check both for a load
    // that fails too.
    spectrumBusyDuringLoad = spectrumBusy;
    if (!loadSkinFailure.isEmpty()) throw std::runtime_error(loadSkinFailure.toStdString());
  }
  bool SpectrumBusy() const override { return spectrumBusy; }
  void SetSpectrumBusy(bool busy) override { spectrumBusy = busy; }
  void ExportLibrary(bool refreshPlaylistManager) override {
    calls << QStringLiteral("ExportLibrary ") + onOff(refreshPlaylistManager);
  }
  void EmptyLibrary() override { calls << QStringLiteral("EmptyLibrary"); }
  void ImportLibrary(int sortMode) override { calls << QStringLiteral("ImportLibrary %1").arg(sortMode); }
  int FirstNonPrimaryMonitor() const override { return nonPrimaryMonitor; }
  void ShowSpectrumWindow(int monitor) override { calls << QStringLiteral("ShowSpectrum %1").arg(monitor); }
  void CloseSpectrumWindow() override { calls << QStringLiteral("CloseSpectrum"); }
  void SetSecondaryMonitorRes() override { calls << QStringLiteral("SetSecondaryMonitorRes"); }
  void RestoreSecondaryMonitorRes() override { calls << QStringLiteral("RestoreSecondaryMonitorRes"); }
  QRect SecondaryMonitorRect() const override { return secondaryMonitor; }
  void PlaceCoverPlayingWindow(const QRect& rect) override {
    calls << QStringLiteral("PlaceCover %1,%2 %3x%4")
                 .arg(rect.x())
                 .arg(rect.y())
                 .arg(rect.width())
                 .arg(rect.height());
  }
  void ParkCoverPlayingWindow() override { calls << QStringLiteral("ParkCover"); }
  void ParkCoverWindows() override { calls << QStringLiteral("ParkCoverWindows"); }
  void ShowInformationBalloon(const QString& title, const QString& text, QWidget* anchor,
                              int durationMs) override {
    // A null anchor gives an empty name, which shows as two spaces before the duration. The long
    // text stays out of the line and is kept in balloonText, where only the last one remains.
    calls << QStringLiteral("Balloon %1 %2 %3").arg(title, anchor ? anchor->objectName() : QString()).arg(durationMs);
    balloonText = text;
  }
  std::optional<QString> AskNewPassword() override {
    calls << QStringLiteral("AskNewPassword");
    // An empty string is still an answer here; only an unset optional means that the window was
    // cancelled.
    return newPassword;
  }
  void DisableSecondTimer() override { calls << QStringLiteral("DisableSecondTimer"); }
  void EnableSecondTimer() override { calls << QStringLiteral("EnableSecondTimer"); }
  bool ChooseRandomPlaylist() override {
    calls << QStringLiteral("ChooseRandomPlaylist");
    return playlistHasSongs;
  }
  QList<QWidget*> SkinButtons() const override { return buttons; }
  void SetVisualisation(int index) override { visualisations << index; }

  static QString onOff(bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); }
  static QString barName(Bar bar) {
    // Whatever is not the main bar reads as exit.
    return bar == Bar::Main ? QStringLiteral("main") : QStringLiteral("exit");
  }

  bool started = true;
  bool windowed = false;
  bool playlistHasSongs = true;
  int nonPrimaryMonitor = -1;
  QRect bounds{0, 0, 1920, 1080};
  QRect secondaryMonitor;
  // Borrowed pointers: the test keeps the widgets alive, and nothing here deletes them.
  QList<QWidget*> buttons;
  QString loadSkinFailure;  // non-empty: LoadSkin throws with this message
  bool spectrumBusy = false;
  bool spectrumBusyDuringLoad = false;  // as the last LoadSkin found it
  QList<int> visualisations;  // every SetVisualisation, in order
  QString balloonText;
  std::optional<QString> newPassword;  // the answer of the new-password window; nothing: cancelled
  QStringList calls;
};
