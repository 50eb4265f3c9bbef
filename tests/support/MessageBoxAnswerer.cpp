#include "tests/support/MessageBoxAnswerer.h"

#include <QAbstractButton>
#include <QApplication>

MessageBoxAnswerer::MessageBoxAnswerer(QMessageBox::StandardButton answer, Inspect inspect)
    : answer_(answer), inspect_(std::move(inspect)) {
  // Runs on every turn of the box's own event loop; no waiting for time.
  timer_.setInterval(0);
  QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
  timer_.start();
}

void MessageBoxAnswerer::poll() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (!box || !box->isVisible()) return;
  if (inspect_) inspect_(*box);
  ++answered_;
  if (QAbstractButton* button = box->button(answer_)) {
    button->click();
  } else {
    box->reject();  // the box lacks that button; never leave a test hanging
  }
}
