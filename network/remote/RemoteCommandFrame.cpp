/*
 * Runs one request from start to finish and makes sure a failing one ends here. OnHandleCommand
 * holds the queue lock around Answer and logs whatever escapes it. Answer splits the request,
 * echoes its word and hands the fields to RemoteCommands, whose Ending decides whether the closing
 * mark is still to be sent.
 */
#include "network/remote/RemoteCommandFrame.h"

#include <exception>

#include "network/remote/InvalidRemoteRequest.h"
#include "network/remote/RemoteClient.h"
#include "network/remote/RemoteCommands.h"
#include "network/remote/RemoteFields.h"
#include "network/remote/RemoteReply.h"
#include "network/remote/RemoteTargets.h"
#include "platform/log/Log.h"

namespace {

// The queue lock from the first check to the last byte, whatever way the command leaves.
class QueueLockHold {
 public:
  explicit QueueLockHold(RemoteTargets* targets) : targets_(targets) {
    // Without targets there is nothing to lock, yet Answer still runs and sends the not-ready
    // text.
    if (targets_) targets_->LockQueue();
  }
  ~QueueLockHold() {
    if (targets_) targets_->UnlockQueue();
  }
  QueueLockHold(const QueueLockHold&) = delete;
  QueueLockHold& operator=(const QueueLockHold&) = delete;

 private:
  RemoteTargets* targets_;
};

constexpr int kApplicationReady = 2;

}  // namespace

void RemoteCommandFrame::OnHandleCommand(RemoteClient& client, const QString& request) {
  Log::message(QStringLiteral("Remote: OnHandleCommand called with command=<%1>").arg(request));
  try {
    // Declared inside the try, so the lock is already released when a handler below writes its log
    // line.
    QueueLockHold lock(targets_);
    Answer(client, request);
  } catch (const std::exception& e) {
    Log::error(QStringLiteral("Error executing command=<%1>: %2").arg(request, QString::fromUtf8(e.what())));
  } catch (...) {
    Log::error(QStringLiteral("Error executing command=<%1>").arg(request));
  }
  Log::message(QStringLiteral("Remote: OnHandleCommand stopped"));
}

void RemoteCommandFrame::Answer(RemoteClient& client, const QString& request) {
  if (!targets_ || targets_->GetImportState() != kApplicationReady) {
    client.Send(QByteArray(kNotReady));
    return;
  }
  // "GetSongs;Abba" gives the word "GetSongs" and field 1 "Abba". An empty request still splits
  // into one empty field, so Word() has something to return.
  const RemoteFields fields(request.split(QLatin1Char(';')));
  RemoteReply reply(client);
  Log::message(QStringLiteral("Remote(%1): Handling command(%2)").arg(client.Address(), request));
  reply.Echo(fields.Word());
  RemoteCommands::Ending ending;
  try {
    ending = RemoteCommands(*targets_, client, reply).Run(fields);
  } catch (const InvalidRemoteRequest& e) {
    // The client learns its request was refused and waits for nothing more.
    Log::error(QStringLiteral("Error executing command=<%1>: %2").arg(request, QString::fromUtf8(e.what())));
    reply.Fail(QString::fromLatin1(kInvalidRequest));
    // Fail has already sent the closing mark, so Done must not run as well.
    return;
  }
  if (ending == RemoteCommands::Ending::Done) reply.Done();
}
