/*
 * Lets one player run per data folder and passes a later start's wish on to it. The lock file
 * decides who runs; a local socket, its name derived from the same folder, carries the request to
 * raise the window. The running player takes the lock, listens and emits raiseRequested for each
 * request, while a second start connects, asks and waits for the answer.
 */
#include "app/SingleInstance.h"

#include <sys/stat.h>

#include <QCryptographicHash>
#include <QFile>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include "platform/log/Log.h"

namespace {
const QByteArray kRaiseRequest = QByteArrayLiteral("raise\n");
const QByteArray kRaiseAnswer = QByteArrayLiteral("raised\n");
constexpr int kRequestTimeoutMs = 1000;
}  // namespace

SingleInstance::SingleInstance(const QString& dataFolder)
    : dataFolder_(dataFolder), lock_(QDir(dataFolder).filePath(QStringLiteral("TheQorvane.lock"))) {}

SingleInstance::~SingleInstance() { Release(); }

QString SingleInstance::LockFilePath() const {
  return QDir(dataFolder_).filePath(QStringLiteral("TheQorvane.lock"));
}

QString SingleInstance::ServerName(const QString& dataFolder) {
  // The absolute path makes a relative and a full spelling of one folder give the same name.
  // Sixteen of the hash's forty hex digits keep the socket's name short whatever the length of the
  // path.
  const QByteArray key = QDir(dataFolder).absolutePath().toUtf8();
  return QStringLiteral("TheQorvane-") +
         QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16));
}

SingleInstance::LockResult SingleInstance::TryLock(int waitMs) {
  if (lock_.IsLocked()) return LockResult::Acquired;
  // The lock file is read to learn who holds it: a pipe, a device or a folder
  // of that name would block the start or never end, so it is not opened.
  struct stat info {};
  const QString path = LockFilePath();
  // A missing file passes this test and goes on to the lock.
  if (::stat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISREG(info.st_mode)) {
    Log::error(QStringLiteral("Application: Unable to use lock file <%1>: not a regular file").arg(path));
    return LockResult::Unavailable;
  }
  switch (lock_.TryLock(waitMs)) {
    case ExclusiveFileLock::Result::Acquired:
      return LockResult::Acquired;
    case ExclusiveFileLock::Result::HeldByOther:
      return LockResult::HeldByOther;
    case ExclusiveFileLock::Result::Unavailable:
      break;
  }
  return LockResult::Unavailable;
}

bool SingleInstance::HoldsLock() const { return lock_.IsLocked(); }

// Call this with the lock held: the second attempt removes the name without asking whether
// somebody still listens on it.
bool SingleInstance::Listen() {
  const QString name = ServerName(dataFolder_);
  server_ = std::make_unique<QLocalServer>();
  // Limits the socket to the same user; it has to be set before listen(), which creates the
  // socket.
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(name)) {
    // A socket left by a player that died; whoever runs now owns the name.
    QLocalServer::removeServer(name);
    if (!server_->listen(name)) {
      server_.reset();
      return false;
    }
  }
  connect(server_.get(), &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
  return true;
}

void SingleInstance::acceptConnection() {
  // One signal may stand for several waiting connections, so all of them are taken.
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      // Trimmed, so the request counts with or without its newline. Other data gets no answer, and
      // the connection is closed either way.
      if (socket->readAll().contains(kRaiseRequest.trimmed())) {
        emit raiseRequested();
        socket->write(kRaiseAnswer);
      }
      socket->disconnectFromServer();  // after what is still to be written
    });
  }
}

// Connects and drops the connection without sending, so no window is raised. It can block for up
// to a second.
bool SingleInstance::OtherInstanceListens() const {
  QLocalSocket socket;
  socket.connectToServer(ServerName(dataFolder_));
  const bool listens = socket.waitForConnected(kRequestTimeoutMs);
  socket.abort();
  return listens;
}

bool SingleInstance::AskRunningInstanceToRaise() {
  QLocalSocket socket;
  socket.connectToServer(ServerName(dataFolder_));
  if (!socket.waitForConnected(kRequestTimeoutMs)) return false;
  socket.write(kRaiseRequest);
  // Waits for the answer: once this start ends, the running player has seen the request.
  bool answered = socket.waitForBytesWritten(kRequestTimeoutMs);
  QByteArray answer;
  // The answer may come in pieces, so they are collected until it is whole. The time limit applies
  // to each wait, not to the sum; a timeout or a closed connection ends the loop and leaves the
  // result false.
  while (answered && !answer.contains(kRaiseAnswer) && socket.waitForReadyRead(kRequestTimeoutMs)) {
    answer += socket.readAll();
  }
  answered = answer.contains(kRaiseAnswer);
  socket.disconnectFromServer();
  return answered;
}

// The server goes before the lock, so that whoever gets the lock next does not find this player
// still listening.
void SingleInstance::Release() {
  if (server_) {
    server_->close();
    server_.reset();
  }
  lock_.Unlock();
}
