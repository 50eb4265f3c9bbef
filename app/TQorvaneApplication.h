#pragma once
// The application object of the player. An exception that escapes an event
// handler ends the message loop and is handed to the entry routine, which
// logs it and still runs the whole exit path.

#include <QApplication>
#include <exception>

class TQorvaneApplication : public QApplication {
  Q_OBJECT
 public:
  TQorvaneApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // The first exception that ended the message loop, once; empty when none.
  std::exception_ptr TakeEscapedException();

 private:
  std::exception_ptr escaped_;
};
