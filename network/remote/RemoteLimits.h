#pragma once
// How much a remote client may hold of the server before its connection is
// dropped: a client comes from anywhere on the venue's network. Tests make the
// times short.

#include <QString>
#include <chrono>

#include "network/remote/RequestFraming.h"

struct RemoteLimits {
  // A request still being built plus the unfinished field after it.
  qsizetype maxPendingRequestBytes = kMaxPendingRequestBytes;
  // Requests and pushes waiting for one client.
  int maxQueuedMessages = 1000;
  // From the first byte of a request to its "DONE".
  std::chrono::milliseconds unfinishedRequest{60000};
  // From handing a piece of a reply to the socket until the client has taken it.
  std::chrono::milliseconds unwrittenReply{10000};
  // Distinct addresses connected at once; a known address is always let in again.
  int maxClients = 100;
};

// The reasons of the line "Remote: Dropping client. Ip=<...>, reason=<...>".
namespace DropReason {
inline const QString kRequestTooLong = QStringLiteral("request too long");
inline const QString kTooManyQueued = QStringLiteral("too many queued messages");
inline const QString kRequestNotFinished = QStringLiteral("request not finished");
inline const QString kClientNotReading = QStringLiteral("client not reading");
inline const QString kHttpRequest = QStringLiteral("HTTP request");
inline const QString kControlCharacters = QStringLiteral("control characters");
inline const QString kTooManyClients = QStringLiteral("too many clients");
}  // namespace DropReason
