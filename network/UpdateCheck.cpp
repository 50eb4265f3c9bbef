/*
 * Runs an update check as a chain of signals: Start probes the site's port, connectionTested asks
 * for the document, documentArrived evaluates it and end publishes the result. running_ is true
 * from Start to end and keeps checks from overlapping. CheckAndWait wraps the same chain in a
 * local event loop.
 */
#include "network/UpdateCheck.h"

#include <QEventLoop>
#include <QUrl>

#include "core/ProcessValues.h"
#include "network/UpdateDocument.h"
#include "network/VersionValue.h"
#include "platform/log/Log.h"

namespace {

constexpr int kDefaultHttpPort = 80;

}  // namespace

UpdateCheck::UpdateCheck(QString site, QObject* parent) : QObject(parent), site_(std::move(site)) {
  probeDeadline_.setSingleShot(true);
  connect(&probeDeadline_, &QTimer::timeout, this, [this] { connectionTested(false); });
  connect(&probe_, &QTcpSocket::connected, this, [this] { connectionTested(true); });
  connect(&probe_, &QTcpSocket::errorOccurred, this, [this] { connectionTested(false); });
  connect(&document_, &HttpDownload::finished, this, &UpdateCheck::documentArrived);
}

void UpdateCheck::Start() {
  if (running_) return;
  running_ = true;
  // The connection test only tells the log why a check failed; the document is asked for anyway.
  const QUrl site(site_);
  probe_.connectToHost(site.host(), static_cast<quint16>(site.port(kDefaultHttpPort)));
  probeDeadline_.start(connectTimeoutMs_);
}

bool UpdateCheck::CheckAndWait() {
  QEventLoop loop;
  // Connected before Start, and running_ is tested before waiting, so a check that ends at once
  // cannot leave the loop waiting for a signal already sent.
  connect(this, &UpdateCheck::finished, &loop, &QEventLoop::quit);
  Start();
  if (running_) loop.exec(QEventLoop::ExcludeUserInputEvents);
  return newer_;
}

void UpdateCheck::connectionTested(bool connected) {
  // Connected, failed and timed out can each report; the first starts the download, and this guard
  // drops later reports while it runs.
  if (!running_ || document_.IsRunning()) return;
  probeDeadline_.stop();
  probe_.abort();
  if (!connected) Log::message(QStringLiteral("Unable to get updates - no connection"));
  document_.Start(QUrl(site_ + QStringLiteral("/download/version.xml")), kMaxDocumentBytes, transferTimeoutMs_);
}

void UpdateCheck::documentArrived() {
  QString failure;
  const bool newer = evaluate(&failure);
  if (!failure.isEmpty()) Log::message(QStringLiteral("isUpdatesAvailable: Caught exception ") + failure);
  end(newer);
}

bool UpdateCheck::evaluate(QString* failure) {
  if (!document_.Succeeded()) {
    *failure = document_.ErrorText();
    return false;
  }
  const std::optional<UpdateDocument> document = ReadUpdateDocument(document_.Body(), failure);
  if (!document) return false;
  // Stored before the version's form is checked, so OnlineVersion() may return a text that has no
  // number.
  onlineVersion_ = document->version;
  revisions_ = document->revisions;
  Log::message(QStringLiteral("Update = ") + onlineVersion_ + QStringLiteral(", Version = ") + ProgramVersion);
  const std::optional<int> online = UpdateVersionValue(onlineVersion_);
  const std::optional<int> own = UpdateVersionValue(ProgramVersion);
  if (!online || !own) {
    *failure = QStringLiteral("\"%1\" is not a version of the form d.d.d.d").arg(online ? ProgramVersion : onlineVersion_);
    return false;
  }
  Log::message(QStringLiteral("UpdateValue = %1, VersionValue = %2").arg(*online).arg(*own));
  // Strictly less: an own 5204 against an online 5205 is an update, equal values are not.
  return *own < *online;
}

void UpdateCheck::end(bool newer) {
  // Both flags are final before the signal goes out, so a slot may call Start() again.
  running_ = false;
  newer_ = newer;
  emit finished(newer);
}
