#pragma once
// The shutdown and sleep commands' test rig: a recorder of what they ask and
// show, the recording power backend, and the idle tick whose sleep timer they
// read and set (with a window that has every idle feature off).

#include <QString>
#include <QStringList>
#include <mutex>

#include "mainwindow/idle/SecurityTick.h"
#include "mainwindow/idle/SecurityTickTargets.h"
#include "mainwindow/input/IdleState.h"
#include "mainwindow/power/PowerCommandTargets.h"
#include "platform/power/RecordingPower.h"

struct PowerCommandRig {
  // Records the commands' questions and messages; answers as told. Translations
  // are marked, so a test sees which texts were translated and in which pieces.
  struct Recorder : PowerCommandTargets {
    QStringList calls;
    bool exitAllowed = true;
    int answer = PowerCommandTargets::kYes;

    bool ExitAllowed() override {
      calls << QStringLiteral("exit password");
      return exitAllowed;
    }
    int Ask(const QString& text) override {
      calls << QStringLiteral("ask ") + text;
      return answer;
    }
    void ShowHint(const QString& title, const QString& text, const QString& image, int ms) override {
      calls << QStringLiteral("hint %1 | %2 | %3 | %4").arg(title, text, image).arg(ms);
    }
    QString Translate(const QString& text) override { return QStringLiteral("T(") + text + QLatin1Char(')'); }
    void ShowOverlayMessage(const QString& text) override { calls << QStringLiteral("overlay ") + text; }
  };

  // A window on which the idle tick does nothing but count the sleep timer.
  struct QuietWindow : SecurityTickTargets {
    bool WindowVisible() const override { return false; }
    bool ScreensaverOptionOn() const override { return false; }
    bool ZoomOptionOn() const override { return false; }
    bool CoverHidingOptionOn() const override { return false; }
    bool ScreenSaverVisible() const override { return false; }
    void ShowScreenSaver() override {}
    void FocusBack() override {}
    bool SongPlaying() const override { return false; }
    bool PlayingVideo() const override { return false; }
    QSize ClientSize() const override { return {}; }
    bool SpectrumTimerEnabled() const override { return false; }
    void SetSpectrumTimerEnabled(bool) override {}
    void WaitWhileSpectrumBusy() override {}
    bool ClassicVisualisation() const override { return true; }
    void SetSpectrumPanelRect(const QRect&) override {}
    void ResizeSpectrum(int, int) override {}
    void StopVisualisationPlugin() override {}
    void ApplyVisualisationChoice() override {}
    void MoveCursor(const QPoint&) override {}
    void SetQueueAnimate(bool) override {}
    void ParkCoverWindow() override {}
    void Shutdown() override {}
    void ShowOverlayMessage(const QString&) override {}
  };

  Recorder targets;
  RecordingPower power;
  QuietWindow window;
  IdleState idle;
  std::recursive_mutex songLock;
  SecurityTick tick{window, idle, songLock};

  // Two seconds each.
  void runTicks(int count) {
    for (int i = 0; i < count; ++i) tick.Run();
  }
  // A one-minute sleep timer counted to its end.
  void runSleepTimerOut() {
    tick.SetSleepMinutes(1);
    runTicks(30);
  }
};
