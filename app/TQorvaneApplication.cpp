#include "app/TQorvaneApplication.h"

TQorvaneApplication::TQorvaneApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TQorvaneApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    // Letting it run through Qt's own frames is not allowed; end the loop
    // (and any nested one) instead, and rethrow in the entry routine.
    if (!escaped_) escaped_ = std::current_exception();
    exit(1);
    return false;
  }
}

std::exception_ptr TQorvaneApplication::TakeEscapedException() {
  std::exception_ptr escaped = escaped_;
  escaped_ = nullptr;
  return escaped;
}
