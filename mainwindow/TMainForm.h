#pragma once
// The player's one main window: full screen unless the command line holds
// "windowed". It registers itself with the object factory as it is built,
// does its start-up work on the first showing, cleans up once when it closes,
// and carries out a pending restart or settings reset when it is destroyed.

#include <QWidget>
#include <memory>

namespace Ui {
class TMainForm;
}

class TMainForm : public QWidget {
  Q_OBJECT
 public:
  explicit TMainForm(QWidget* owner = nullptr);
  // Runs FormDestroy.
  ~TMainForm() override;

  // Shows the window the way the command line asks: full screen or windowed.
  void ShowMainWindow();
  // The first showing's start-up work; later calls do nothing.
  void FormShow();
  // Whether the window may close; cleans up when it may.
  void FormCloseQuery(bool& canClose);
  // The orderly shutdown; its work runs once.
  void CleanUp();
  // Closes like the exit command, without asking for the exit password: the
  // system or the kiosk's operator ends the player.
  void CloseForSessionEnd();
  // Brings the window to the front (asked by a second start of the player).
  void BringToFront();

  bool IsWindowed() const { return windowed_; }
  int primaryMonitor = 0;
  // Set by the first showing; until then no song starts and resizing does nothing.
  bool mainFormReady = false;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormDestroy();
  void SetupWindowMode();
  void SaveWindowPlacement();
  bool checkExitPassword();
  void RestartIfAsked();

  std::unique_ptr<Ui::TMainForm> ui_;
  bool windowed_ = false;
  bool started_ = false;
  bool sessionEnding_ = false;
  bool cleanedUp_ = false;
  bool destroyed_ = false;
};
