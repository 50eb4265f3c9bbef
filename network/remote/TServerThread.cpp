#include "network/remote/TServerThread.h"

#include <unistd.h>

#include <QEventLoop>

#include "network/remote/ClientChannel.h"
#include "network/remote/ClientSession.h"
#include "platform/log/Log.h"

TServerThread::TServerThread(qintptr descriptor, std::shared_ptr<ClientChannel> channel,
                             const RemoteLimits& limits)
    : descriptor_(descriptor), channel_(std::move(channel)), limits_(limits) {
  setObjectName(QStringLiteral("ServerThread(%1)").arg(channel_->Address()));
}

TServerThread::~TServerThread() {
  // Owners join first; this only covers a thread that was never started.
  wait();
}

void TServerThread::AddMessage(const QString& text) { channel_->AddMessage(text); }

void TServerThread::run() { ClientExecute(); }

void TServerThread::ClientExecute() {
  Log::MethodScope scope(QStringLiteral("ServerThread(%1)").arg(channel_->Address()));
  ClientSession session(channel_, limits_);
  if (!session.Open(descriptor_)) {
    ::close(int(descriptor_));
    channel_->End();
    return;
  }
  QEventLoop loop;
  // Queued: the loop must be running to take its quit.
  connect(&session, &ClientSession::Ended, &loop, &QEventLoop::quit, Qt::QueuedConnection);
  if (!session.Finished()) loop.exec();
}
