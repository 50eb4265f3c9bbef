/*
 * Runs one version check at a time. Start notes the local version and the address and begins the
 * download; its finished signal leads to downloadFinished, where judgeDownload saves the body,
 * reads it back as an INI file and compares the versions, and the outcome is emitted. running_
 * ties the steps together: a download that ends while it is false is ignored.
 */
#include "core/OnlineLanguageCheck.h"

#include <QUrl>

#include "core/FileSizeCaps.h"
#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"
#include "platform/files/SavedFile.h"
#include "platform/ini/IniDocument.h"
#include "platform/log/Log.h"
#include "platform/network/HttpDownload.h"

namespace {

// Serves as both the section and the key name.
const QString kVersionName = QStringLiteral("VERSION");

}  // namespace

OnlineLanguageCheck::OnlineLanguageCheck(QObject* parent, int timeoutMs)
    : QObject(parent), download_(new HttpDownload(this)), timeoutMs_(timeoutMs) {
  connect(download_, &HttpDownload::finished, this, &OnlineLanguageCheck::downloadFinished);
}

OnlineLanguageCheck::~OnlineLanguageCheck() = default;

QString OnlineLanguageCheck::AddressOf(const QString& base, const QString& languageName) {
  // Escaped, so a name with a space or a "#" still names its own file.
  return base + QStringLiteral("/download/Languages/") + QString::fromLatin1(QUrl::toPercentEncoding(languageName)) +
         QStringLiteral(".ini");
}

QString OnlineLanguageCheck::ConfiguredServer() {
  if (!TPropertyStorage::Instance()) return QString();
  return TPropertyStorage::ReadString(QStringLiteral("TranslationForm"), QStringLiteral("LanguageServer"), QString())
      .trimmed();
}

void OnlineLanguageCheck::Start(const QString& base, const QString& languageName, int localVersion) {
  localVersion_ = localVersion;
  address_ = AddressOf(base, languageName);
  // Set before the download starts, so that a finished signal raised during that call would still
  // be judged.
  running_ = true;
  // Without a server the address has no host, and the download fails at once.
  download_->Start(QUrl(address_, QUrl::StrictMode), FileSizeCaps::kLanguage, timeoutMs_);
}

void OnlineLanguageCheck::Abandon() {
  // Cleared before Cancel, so that downloadFinished drops a finished signal the cancelling may
  // raise.
  running_ = false;
  download_->Cancel();
}

void OnlineLanguageCheck::downloadFinished() {
  if (!running_) return;
  // Cleared before the emit below, so a slot connected to finished() sees no running check and may
  // call Start again.
  running_ = false;
  QString why;
  const Outcome outcome = judgeDownload(why);
  if (outcome == Outcome::Failed) {
    Log::error(QStringLiteral("Unable to download online language <") + address_ + QStringLiteral(">. Message <") +
               why + QStringLiteral(">"));
  } else if (outcome == Outcome::Newer) {
    Log::message(QStringLiteral("Newer translations found!"));
  }
  emit finished(outcome);
}

OnlineLanguageCheck::Outcome OnlineLanguageCheck::judgeDownload(QString& why) const {
  if (!download_->Succeeded()) {
    why = download_->ErrorText();
    return Outcome::Failed;
  }
  const QString path = DATADIR + QStringLiteral("/onlineLang.ini");
  if (!SavedFile::Save(path, download_->Body(), &why)) return Outcome::Failed;
  IniDocument online;
  if (!online.load(path, FileSizeCaps::kLanguage)) {
    why = online.loadRefusal().isEmpty() ? QStringLiteral("Unable to read ") + path : online.loadRefusal();
    return Outcome::Failed;
  }
  // An answer without a version is no language file (an error page, say).
  if (!online.hasKey(kVersionName, kVersionName)) {
    why = QStringLiteral("No VERSION in the downloaded file");
    return Outcome::Failed;
  }
  const int onlineVersion = online.readInteger(kVersionName, kVersionName, 0);
  // Equal versions are not newer: with 12 in use, an online 12 gives NotNewer and 13 gives Newer.
  return localVersion_ < onlineVersion ? Outcome::Newer : Outcome::NotNewer;
}
