#pragma once
// The single registry of the player's long-lived windows, services and worker
// threads, reached through one accessor; it creates each on first request.

class QWidget;

class TQuivFactory {
 public:
  static TQuivFactory* Instance();

  void SetMainForm(QWidget* mainForm);
  // The main window, or nullptr (logged) before it exists.
  QWidget* GetMainForm() const;

 private:
  QWidget* mainForm_ = nullptr;
};
