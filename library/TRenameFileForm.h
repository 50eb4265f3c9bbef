#pragma once
// The dialog that gives a song's file a new name in its own folder. The
// karaoke graphics, cover and thumbnail beside it take the new name too. A
// name that cannot be taken (a separator, "." or "..", an existing file)
// leaves every file where it was and the dialog open.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QDialog>
#include <memory>

#include "controls/BackgroundClick.h"
#include "core/TSong.h"

namespace Ui {
class TRenameFileForm;
}

class FormTexts;
class TWindowMagnet;

class TRenameFileForm : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kWidth = 390;
  static constexpr int kHeight = 290;

  explicit TRenameFileForm(QWidget* owner = nullptr);
  ~TRenameFileForm() override;

  // Fills the dialog; the caller then shows it modally.
  void SetSong(const TSongPtr& song);
  // OK: renames the file; the dialog closes only when it was renamed.
  void SpeedButton1Click();
  // Cancel and the close button.
  void SpeedButton2Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  // A click on the background cancels.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::unique_ptr<Ui::TRenameFileForm> ui_;
  TWindowMagnet* magnet_ = nullptr;
  std::unique_ptr<FormTexts> captions_;
  TSongPtr song_;
  // Where the window stood when the background was pressed: unmoved at the release, it was a click.
  BackgroundClick background_{*this};
};
