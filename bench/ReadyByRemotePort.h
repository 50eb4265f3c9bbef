#pragma once
// The moment a player started by a benchmark reaches the ready state, seen from
// outside: the remote-control server starts listening then. The benchmark gives
// the player a port of its own in the settings file and watches the system's
// socket table, so nothing connects to the player. (The log cannot tell: with
// a large library its ring has dropped the start by the time it is written.)

#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>

// A port no other benchmark run on this machine is likely to take.
inline int RemotePortForBench() { return 20000 + int(::getpid() % 20000); }

inline QByteArray RemotePortSettings(int port) {
  return "[Remote Controller]\r\nPort=" + QByteArray::number(port) + "\r\n";
}

inline bool ListeningOn(int port) {
  const QByteArray local = ':' + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    QFile file(QString::fromLatin1(table));
    if (!file.open(QIODevice::ReadOnly)) continue;
    for (const QByteArray& line : file.readAll().split('\n')) {
      const QList<QByteArray> fields = line.simplified().split(' ');
      // sl local_address rem_address st ...; 0A is LISTEN.
      if (fields.size() > 3 && fields[1].endsWith(local) && fields[3] == "0A") return true;
    }
  }
  return false;
}
