#include "network/remote/ClientSession.h"

#include <utility>

#include "network/remote/ClientChannel.h"
#include "platform/log/Log.h"

namespace {

// Qt's read buffer holds no more than this while a request runs: a client that
// sends on meanwhile waits in its own TCP window, not in our memory.
constexpr qint64 kReadBufferBytes = 64 * 1024;

QString EventName(QAbstractSocket::SocketState state) {
  switch (state) {
    case QAbstractSocket::HostLookupState:
      return QStringLiteral("Lookup");
    case QAbstractSocket::ConnectingState:
      return QStringLiteral("Connecting");
    case QAbstractSocket::ConnectedState:
      return QStringLiteral("Connect");
    case QAbstractSocket::UnconnectedState:
      return QStringLiteral("Disconnect");
    case QAbstractSocket::ListeningState:
      return QStringLiteral("Listen");
    default:
      return QStringLiteral("Unknown");
  }
}

QString ErrorName(QAbstractSocket::SocketError error) {
  switch (error) {
    case QAbstractSocket::NetworkError:
    case QAbstractSocket::UnknownSocketError:
      return QStringLiteral("General");
    case QAbstractSocket::DatagramTooLargeError:
      return QStringLiteral("Send");
    case QAbstractSocket::SocketTimeoutError:
      return QStringLiteral("Receive");
    case QAbstractSocket::ConnectionRefusedError:
      return QStringLiteral("Connect");
    case QAbstractSocket::RemoteHostClosedError:
      return QStringLiteral("Disconnect");
    case QAbstractSocket::HostNotFoundError:
      return QStringLiteral("Lookup");
    default:
      return QStringLiteral("Unknown");
  }
}

}  // namespace

ClientSession::ClientSession(std::shared_ptr<ClientChannel> channel, const RemoteLimits& limits)
    : channel_(std::move(channel)), limits_(limits) {
  wait_.setSingleShot(true);
  connect(&wait_, &QTimer::timeout, this, &ClientSession::WaitOver);
}

ClientSession::~ClientSession() { channel_->Detach(); }

bool ClientSession::Open(qintptr descriptor) {
  if (!socket_.setSocketDescriptor(descriptor)) {
    Log::error(QStringLiteral("Remote(%1): Unable to take the connection <%2>")
                   .arg(channel_->Address(), socket_.errorString()));
    return false;
  }
  // A phone that walks out of the venue's network leaves no close behind; the keep-alive finds it.
  socket_.setSocketOption(QAbstractSocket::KeepAliveOption, 1);
  // A reply goes out in pieces (echo line, rows, end): without this the small last piece waits
  // for the client's delayed acknowledgement, some 40 ms on Linux.
  socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
  socket_.setReadBufferSize(kReadBufferBytes);
  connect(&socket_, &QTcpSocket::readyRead, this, [this] {
    Log::message(QStringLiteral("SocketEvent: event=<Read>"));
    ReadAvailable();
  });
  connect(&socket_, &QTcpSocket::bytesWritten, this, &ClientSession::BytesWritten);
  connect(&socket_, &QTcpSocket::stateChanged, this, &ClientSession::LogState);
  connect(&socket_, &QTcpSocket::errorOccurred, this, &ClientSession::LogError);
  connect(&socket_, &QTcpSocket::disconnected, this, &ClientSession::PeerClosed);
  if (!channel_->Attach(this)) {
    Finish();
    return true;
  }
  ReadAvailable();
  return true;
}

void ClientSession::Wake() {
  if (finished_) return;
  if (channel_->Ended()) {
    Finish();
    return;
  }
  WriteOutbox();
  if (finished_) return;
  if (channel_->TakeRunFinished()) {
    running_ = false;
    if (peerClosed_) {
      Drain();
      return;
    }
    ReadAvailable();
    return;
  }
  // A push to an idle client runs after the short wait, not the long one.
  if (!running_ && channel_->QueuedCount() > 0 && wait_.interval() != kBusyWaitMs) Rearm();
}

void ClientSession::ReadAvailable() {
  while (!finished_ && !running_ && !closing_ && socket_.bytesAvailable() > 0) {
    HandleRead(socket_.read(kReadBytes));
  }
  if (!finished_ && !peerClosed_) Rearm();
}

void ClientSession::HandleRead(const QByteArray& bytes) {
  if (!openingDecided_) {
    opening_ += bytes.left(kHttpOpeningBytes - opening_.size());
    const HttpOpening opening = ClassifyOpening(opening_);
    if (opening == HttpOpening::Http) {
      Drop(DropReason::kHttpRequest);
      return;
    }
    openingDecided_ = opening == HttpOpening::NotHttp;
  }
  const bool wasUnfinished = framing_.Unfinished();
  FramedRead read = FrameRequests(framing_, bytes, limits_.maxPendingRequestBytes);
  for (const BuildingStep& step : std::as_const(read.steps)) {
    Log::message(QStringLiteral("Building up message=<%1>, count=<%2>").arg(step.message).arg(step.count));
  }
  if (read.fault != FramingFault::None) {
    Drop(read.fault == FramingFault::RequestTooLong ? DropReason::kRequestTooLong
                                                    : DropReason::kControlCharacters);
    return;
  }
  // The clock runs from the first byte of the request still unfinished.
  if (framing_.Unfinished() && (!wasUnfinished || !read.requests.isEmpty())) unfinishedSince_ = Clock::now();
  for (qsizetype i = 0; i < read.requests.size(); ++i) {
    // The first request of a read runs at once only when nothing waits before it.
    if (i == 0 && !running_ && channel_->QueuedCount() == 0) {
      if (!StartRun(read.requests[i])) return;
    } else {
      channel_->AddMessage(read.requests[i]);
      if (channel_->Ended()) {
        Finish();
        return;
      }
    }
  }
}

bool ClientSession::StartRun(const QString& message) {
  running_ = channel_->PostRun(message);
  if (!running_) Finish();
  return running_;
}

void ClientSession::WaitOver() {
  if (finished_) return;
  if (!DeadlinesKept()) return;
  if (!running_ && !peerClosed_ && !closing_ && socket_.bytesAvailable() == 0) {
    if (std::optional<QString> message = channel_->TakeMessage()) {
      if (!StartRun(*message)) return;
    }
  }
  Rearm();
}

void ClientSession::Rearm() {
  if (finished_) return;
  wait_.start(channel_->QueuedCount() > 0 ? kBusyWaitMs : kIdleWaitMs);
}

void ClientSession::WriteOutbox() {
  for (ClientChannel::Piece& piece : channel_->TakeOutbox()) {
    if (piece.close) {
      // The Disconnect action: what was sent goes out, then the connection closes.
      closing_ = true;
      socket_.disconnectFromHost();
      if (socket_.state() == QAbstractSocket::UnconnectedState) Finish();
      return;
    }
    if (closing_ || peerClosed_) continue;
    handedBytes_ += piece.bytes.size();
    writes_.push_back({handedBytes_, Clock::now()});
    socket_.write(piece.bytes);
  }
}

void ClientSession::BytesWritten(qint64 count) {
  Log::message(QStringLiteral("SocketEvent: event=<Write>"));
  writtenBytes_ += count;
  while (!writes_.empty() && writes_.front().end <= writtenBytes_) writes_.pop_front();
}

bool ClientSession::DeadlinesKept() {
  const Clock::time_point now = Clock::now();
  if (!writes_.empty() && now - writes_.front().queuedAt > limits_.unwrittenReply) {
    Drop(DropReason::kClientNotReading);
    return false;
  }
  // While a request runs nothing is read, so the client cannot finish the next one.
  if (!running_ && framing_.Unfinished() && now - unfinishedSince_ > limits_.unfinishedRequest) {
    Drop(DropReason::kRequestNotFinished);
    return false;
  }
  return true;
}

void ClientSession::PeerClosed() {
  if (finished_ || peerClosed_) return;
  if (closing_) {
    Finish();
    return;
  }
  peerClosed_ = true;
  wait_.stop();
  writes_.clear();
  // Nothing reaches this client any more; what it asked for still runs.
  channel_->Leave();
  QTimer::singleShot(kDrainDelayMs, this, [this] {
    if (!running_) Drain();
  });
}

void ClientSession::Drain() {
  if (finished_) return;
  // The bytes that came before the close first.
  while (!running_ && socket_.bytesAvailable() > 0) {
    HandleRead(socket_.read(kReadBytes));
    if (finished_) return;
  }
  if (running_) return;
  if (std::optional<QString> message = channel_->TakeMessage()) {
    StartRun(*message);
    return;
  }
  channel_->End();
  Finish();
}

void ClientSession::Drop(const QString& reason) {
  channel_->End(reason);
  Finish();
}

void ClientSession::Finish() {
  if (finished_) return;
  finished_ = true;
  wait_.stop();
  channel_->End();
  channel_->Detach();
  socket_.abort();
  emit Ended();
}

void ClientSession::LogState(QAbstractSocket::SocketState state) {
  Log::message(QStringLiteral("SocketEvent: event=<%1>").arg(EventName(state)));
}

void ClientSession::LogError(QAbstractSocket::SocketError error) {
  Log::message(QStringLiteral("ErrorEvent: error=<%1>").arg(ErrorName(error)));
  // The peer's close is the end of the conversation, not a fault: the disconnect handles it.
  if (error == QAbstractSocket::RemoteHostClosedError) return;
  Finish();
}
