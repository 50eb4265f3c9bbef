#pragma once
// A display of the soak's own (Xvfb) so the player runs with real windows the soak can press keys
// into (xdotool): radio mode and the settings dialog have no way in but the window's keys. Every
// step has a deadline; when the display or a tool fails the caller is told, never held.

#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QThread>
#include <memory>

#include "bench/SoakProcessRunning.h"

class SoakDisplay {
 public:
  static bool ToolsExist() {
    return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
  }

  ~SoakDisplay() { Stop(); }

  // Starts Xvfb on the first of the displays (":71") that comes up within the deadline.
  bool Start(const QStringList& displays, int deadlineMs = 15000) {
    for (const QString& display : displays) {
      server_ = std::make_unique<QProcess>();
      server_->setProcessChannelMode(QProcess::MergedChannels);
      server_->setStandardOutputFile(QProcess::nullDevice());
      server_->start(QStringLiteral("Xvfb"),
                     {display, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1920x1080x24"),
                      QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
      display_ = display;
      QElapsedTimer clock;
      clock.start();
      while (server_->waitForStarted(1000) && ProcessRunning(*server_) && clock.elapsed() < deadlineMs) {
        bool ok = false;
        Tool({QStringLiteral("getdisplaygeometry")}, 3000, &ok);
        if (ok) return true;
        QThread::msleep(100);
      }
      Stop();
    }
    display_.clear();
    return false;
  }

  bool Alive() const { return server_ && ProcessRunning(*server_); }
  QString Name() const { return display_; }

  void Stop() {
    if (!server_) return;
    if (server_->state() != QProcess::NotRunning) {
      server_->terminate();
      if (!server_->waitForFinished(5000)) {
        server_->kill();
        server_->waitForFinished(2000);
      }
    }
    server_.reset();
  }

  // Runs xdotool on this display; its output, or ok false when it failed or ran out of time.
  QByteArray Tool(const QStringList& arguments, int deadlineMs, bool* ok) const {
    *ok = false;
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display_);
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForStarted(deadlineMs)) return {};
    if (!tool.waitForFinished(deadlineMs)) {
      tool.kill();
      tool.waitForFinished(2000);
      return {};
    }
    *ok = tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    return tool.readAllStandardOutput();
  }

  // The visible windows of the process, in the order the server lists them.
  QStringList Windows(int pid) const {
    bool ok = false;
    const QByteArray out = Tool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                 QStringLiteral("--pid"), QString::number(pid), QStringLiteral(".")},
                                5000, &ok);
    QStringList windows;
    for (const QByteArray& line : out.split('\n'))
      if (!line.trimmed().isEmpty()) windows << QString::fromLatin1(line.trimmed());
    return windows;
  }

  QString WindowName(const QString& window) const {
    bool ok = false;
    return QString::fromUtf8(Tool({QStringLiteral("getwindowname"), window}, 5000, &ok)).trimmed();
  }

  // Gives the window the keyboard and presses the keys ("alt+r") there, as a guest's keyboard would.
  bool Press(const QString& window, const QString& keys) const {
    bool focused = false;
    Tool({QStringLiteral("windowfocus"), window}, 5000, &focused);
    bool pressed = false;
    Tool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys}, 5000, &pressed);
    return focused && pressed;
  }

 private:
  std::unique_ptr<QProcess> server_;
  QString display_;
};
