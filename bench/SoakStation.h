#pragma once
// The soak's radio station: the local test station (radio_test_server, built beside the soak) and
// the data folder's files that make it the station radio mode plays: a user station list naming a
// playlist inside the data folder, and the settings' "PlayingRadio" naming the station.

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>
#include <memory>

#include "bench/SoakProcessRunning.h"

class SoakStation {
 public:
  static inline const QString kName = QStringLiteral("Soak Station");

  ~SoakStation() { Stop(); }

  // Starts the server and waits (with a deadline) for the base address it prints.
  bool Start(const QString& serverBinary, int deadlineMs = 30000) {
    Stop();
    server_ = std::make_unique<QProcess>();
    server_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server_->start(serverBinary, {});
    if (!server_->waitForStarted(deadlineMs)) return false;
    QElapsedTimer clock;
    clock.start();
    QByteArray out;
    while (!out.contains('\n') && clock.elapsed() < deadlineMs && ProcessRunning(*server_)) {
      server_->waitForReadyRead(500);
      out += server_->readAllStandardOutput();
    }
    const QByteArray base = out.left(out.indexOf('\n')).trimmed();
    if (!base.startsWith("http://")) return false;
    url_ = QString::fromUtf8(base) + QStringLiteral("/station.mp3");
    port_ = base.mid(base.lastIndexOf(':') + 1).toInt();
    return port_ > 0;
  }

  bool Alive() const { return server_ && ProcessRunning(*server_); }
  int Port() const { return port_; }
  QString Url() const { return url_; }

  void Stop() {
    if (!server_) return;
    server_->kill();
    server_->waitForFinished(5000);
    server_.reset();
  }

  // The station's playlist (rewritten when the server comes back on another port), the user's
  // station list and the settings naming it: before the player starts.
  bool WriteFiles(const QString& dataFolder) const {
    if (!WritePlaylist(dataFolder)) return false;
    QFile stations(dataFolder + QStringLiteral("/RadioStations.ini"));
    const QByteArray list = "[Soak]\r\n" + kName.toUtf8() + "=" + PlaylistPath(dataFolder).toUtf8() + "\r\n";
    if (!stations.open(QIODevice::WriteOnly) || stations.write(list) != list.size()) return false;
    QFile settings(dataFolder + QStringLiteral("/TheQorvane.ini"));
    return settings.open(QIODevice::Append) &&
           settings.write("[TMainForm]\r\nPlayingRadio=" + kName.toUtf8() + "\r\n") > 0;
  }

  static QString PlaylistPath(const QString& dataFolder) {
    return dataFolder + QStringLiteral("/Radiostations/Soak/station.pls");
  }

  // The playlist alone: read again at each connection, so a server back on another port is found.
  bool WritePlaylist(const QString& dataFolder) const {
    QDir().mkpath(dataFolder + QStringLiteral("/Radiostations/Soak"));
    QFile playlist(PlaylistPath(dataFolder));
    const QByteArray pls = "[playlist]\r\nNumberOfEntries=1\r\nFile1=" + url_.toUtf8() + "\r\n";
    return playlist.open(QIODevice::WriteOnly) && playlist.write(pls) == pls.size();
  }

  // Open connections to the station (the player's ends), from the kernel's table.
  int PlayerConnections() const {
    if (port_ <= 0) return 0;
    const QByteArray remote = ':' + QByteArray::number(port_, 16).toUpper().rightJustified(4, '0');
    int count = 0;
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : table.readAll().split('\n')) {
      // sl local_address rem_address st ...: 01 is ESTABLISHED.
      const QList<QByteArray> fields = line.simplified().split(' ');
      if (fields.size() > 3 && fields[2].endsWith(remote) && fields[3] == "01") ++count;
    }
    return count;
  }

 private:
  std::unique_ptr<QProcess> server_;
  QString url_;
  int port_ = 0;
};
