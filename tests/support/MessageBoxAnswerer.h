#pragma once
// Answers the next modal message box as a user would: once the box is open,
// looks at it (optional) and presses the given button.

#include <QMessageBox>
#include <QTimer>
#include <functional>

class MessageBoxAnswerer {
 public:
  using Inspect = std::function<void(QMessageBox&)>;
  explicit MessageBoxAnswerer(QMessageBox::StandardButton answer, Inspect inspect = {});

  int answered() const { return answered_; }

 private:
  void poll();

  QMessageBox::StandardButton answer_;
  Inspect inspect_;
  QTimer timer_;
  int answered_ = 0;
};
