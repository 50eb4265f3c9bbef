#pragma once
// The browse cover window: the large cover of the song chosen in the song
// list, in the main window or on the second monitor; parked off-screen while
// it is not shown.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <memory>

#include "mainwindow/covers/CoverWindow.h"

class TImagePanel;
namespace Ui {
class TCoverForm;
}

class TCoverForm : public CoverWindow {
  Q_OBJECT
 public:
  explicit TCoverForm(QWidget* owner = nullptr);
  ~TCoverForm() override;

  TImagePanel* CoverImage() const;
  void CoverImageClick() { CoverClicked(); }

 private:
  std::unique_ptr<Ui::TCoverForm> ui_;
};
