#pragma once
// An X server of the test's own: Xvfb on a display number it picks itself, stopped when this goes.

#include <QByteArray>
#include <QProcess>
#include <QSize>
#include <QString>

class XvfbServer {
 public:
  // Waits (bounded) until the server takes connections. One screen of the given size.
  explicit XvfbServer(const QSize& screen = QSize(640, 480));
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // ":N"; empty when the server could not be started (Failure says why).
  const QByteArray& DisplayName() const { return name_; }
  const QString& Failure() const { return failure_; }

 private:
  QProcess process_;
  QByteArray name_;
  QString failure_;
};
