/*
 * Turns a freedb command into a URL and sends it as one GET that looks synchronous to the caller.
 * A nested event loop waits until the download ends or the player starts closing. Other slots can
 * run during that wait, and busy_ marks the span.
 */
#include "network/ripper/FreedbClient.h"

#include <QEventLoop>
#include <QTimer>

#include "core/ProcessValues.h"
#include "network/ripper/FreedbText.h"
#include "platform/network/HttpDownload.h"

namespace {
// How often the wait looks whether the player is closing, which ends it at once.
constexpr int kClosingCheckMs = 100;
}  // namespace

QUrl FreedbClient::Address(const QString& server, const QString& command) {
  // The command is inserted as it stands, so callers join its words with plus signs, as in
  // "cddb+read+" followed by category and id.
  return QUrl(QStringLiteral("http://") + server + QStringLiteral("/~cddb/cddb.cgi?cmd=") + command +
                  QStringLiteral("&hello=xobul+") + QLatin1String(kHelloHost) +
                  QStringLiteral("+xmcd+2.1&proto=5"),
              QUrl::TolerantMode);
}

FreedbReply FreedbClient::Get(const QString& server, const QString& command) {
  FreedbReply reply;
  if (ApplicationClosing) {
    reply.error = QStringLiteral("The player is closing");
    return reply;
  }
  busy_ = true;
  HttpDownload download;
  QEventLoop loop;
  QObject::connect(&download, &HttpDownload::finished, &loop, &QEventLoop::quit);
  QTimer closingCheck;
  QObject::connect(&closingCheck, &QTimer::timeout, &loop, [&] {
    if (ApplicationClosing) loop.quit();
  });
  closingCheck.start(kClosingCheckMs);
  download.Start(Address(server, command), kMaxReplyBytes, kTimeoutMs);
  loop.exec();
  busy_ = false;
  // A download still running here means the loop was left before finished arrived, so it is
  // cancelled.
  if (download.IsRunning()) {
    download.Cancel();
    reply.error = QStringLiteral("The player is closing");
    return reply;
  }
  reply.succeeded = download.Succeeded();
  reply.error = download.ErrorText();
  if (reply.succeeded) reply.text = FreedbText::Decode(download.Body(), download.ContentType());
  return reply;
}
