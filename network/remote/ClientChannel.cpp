/*
 * Passes work between a client's thread and the others under one mutex. Requests go in by
 * AddMessage and out by TakeMessage, PostRun carries one to the GUI thread, and RunMessage reports
 * it finished; replies pass from Send to TakeOutbox. WakeLocked tells the session to look. closed_
 * stops new input but lets the outbox drain, while ended_ also discards what waits.
 */
#include "network/remote/ClientChannel.h"

#include <QMetaObject>
#include <QObject>
#include <exception>
#include <utility>

#include "network/remote/ClientSession.h"
#include "network/remote/ClientTable.h"
#include "network/remote/RemoteInterpreter.h"
#include "network/remote/RemoteLimits.h"
#include "platform/log/Log.h"

ClientChannel::ClientChannel(QString address, std::shared_ptr<ClientTable> table,
                             std::shared_ptr<RemoteInterpreter> interpreter, QObject* gui,
                             int maxQueuedMessages)
    : address_(std::move(address)),
      table_(std::move(table)),
      interpreter_(std::move(interpreter)),
      maxQueuedMessages_(maxQueuedMessages),
      gui_(gui) {}

void ClientChannel::Send(const QByteArray& bytes) {
  std::lock_guard lock(mutex_);
  if (ended_ || closed_ || bytes.isEmpty()) return;
  outbox_.push_back({bytes, false});
  WakeLocked();
}

void ClientChannel::Close() {
  // Called before mutex_ is taken, here and in End, so the table's lock and this one are never
  // held together.
  table_->Remove(*this);
  std::lock_guard lock(mutex_);
  if (ended_ || closed_) return;
  closed_ = true;
  queue_.clear();
  // The marker queues behind the replies: with two pieces waiting it is the third, so both are
  // written first.
  outbox_.push_back({QByteArray(), true});
  WakeLocked();
}

void ClientChannel::AddMessage(const QString& text) {
  {
    std::lock_guard lock(mutex_);
    if (ended_ || closed_) return;
    if (int(queue_.size()) < maxQueuedMessages_) {
      queue_.push_back(text);
      WakeLocked();
      return;
    }
  }
  // Outside the block because End locks mutex_ again, and a std::mutex is not recursive.
  End(DropReason::kTooManyQueued);
}

std::optional<QString> ClientChannel::TakeMessage() {
  std::lock_guard lock(mutex_);
  if (queue_.empty()) return std::nullopt;
  QString message = std::move(queue_.front());
  queue_.pop_front();
  return message;
}

int ClientChannel::QueuedCount() const {
  std::lock_guard lock(mutex_);
  return int(queue_.size());
}

bool ClientChannel::PostRun(const QString& message) {
  std::lock_guard lock(mutex_);
  if (ended_ || !gui_) return false;
  // Posted under the lock, so End cannot clear gui_ between the test and the call. The captured
  // shared pointer keeps the channel alive until the request has run.
  QMetaObject::invokeMethod(
      gui_, [self = shared_from_this(), message] { self->RunMessage(message); }, Qt::QueuedConnection);
  return true;
}

void ClientChannel::RunMessage(const QString& message) {
  if (!Ended()) {
    try {
      interpreter_->OnHandleCommand(*this, message);
    } catch (const std::exception& e) {
      Log::error(
          QStringLiteral("Error executing command=<%1>: %2").arg(message, QString::fromUtf8(e.what())));
    } catch (...) {
      Log::error(QStringLiteral("Error executing command=<%1>").arg(message));
    }
  }
  // Locked only now, since the command may call Send, which takes mutex_. The flag is set after an
  // exception too; without it the session would stay in its running state and read nothing more.
  std::lock_guard lock(mutex_);
  runFinished_ = true;
  WakeLocked();
}

bool ClientChannel::TakeRunFinished() {
  std::lock_guard lock(mutex_);
  return std::exchange(runFinished_, false);
}

std::deque<ClientChannel::Piece> ClientChannel::TakeOutbox() {
  std::lock_guard lock(mutex_);
  return std::exchange(outbox_, {});
}

void ClientChannel::End(const QString& reason) {
  // Out of the table first: an entry of the table never names an ended client.
  table_->Remove(*this);
  {
    std::lock_guard lock(mutex_);
    // Only the first End logs: ClientSession::Drop ends with a reason, then Finish calls End again
    // without one.
    if (ended_) return;
    ended_ = true;
    gui_ = nullptr;
    queue_.clear();
    outbox_.clear();
    WakeLocked();
  }
  if (!reason.isEmpty())
    Log::message(QStringLiteral("Remote: Dropping client. Ip=<%1>, reason=<%2>").arg(address_, reason));
}

void ClientChannel::Leave() { table_->Remove(*this); }

bool ClientChannel::Ended() const {
  std::lock_guard lock(mutex_);
  return ended_;
}

bool ClientChannel::Attach(ClientSession* session) {
  std::lock_guard lock(mutex_);
  session_ = session;
  // Messages queued before a session was attached woke nobody, so the wake is made up for here.
  if (!queue_.empty() || !outbox_.empty()) WakeLocked();
  return !ended_;
}

void ClientChannel::Detach() {
  std::lock_guard lock(mutex_);
  session_ = nullptr;
}

void ClientChannel::WakeLocked() {
  // The session is detached on its own thread under this lock before it goes, so it is alive here;
  // an event still on its way when it goes is dropped with it.
  if (session_) QMetaObject::invokeMethod(session_, &ClientSession::Wake, Qt::QueuedConnection);
}
