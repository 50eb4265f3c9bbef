/*
 * Drives a cover search through two downloads and a tick. findButtonClick starts the page,
 * pageArrived scrapes it into results_ and calls fetch, imageIdHTTPWorkEnd makes a tile and raises
 * arrived_, and Timer1Timer answers that flag with the next index. The owner has to keep calling
 * Timer1Timer, or the chain stops after one picture. Each path that ends a search hands the cursor
 * back.
 */
#include "network/coverfinder/WebCoverSearch.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QUrl>

#include "core/CappedImage.h"
#include "core/ProcessValues.h"
#include "network/coverfinder/CoverPageScrape.h"
#include "network/coverfinder/WebCoverSearchTarget.h"
#include "platform/files/SavedFile.h"
#include "platform/log/Log.h"

namespace {

QString resultPagePath() { return DATADIR + QStringLiteral("/coverSearch.html"); }

void logSearchError(const QString& message) {
  Log::message(QStringLiteral("ERROR finding cover art: Error=<") + message + QStringLiteral(">"));
}

}  // namespace

WebCoverSearch::WebCoverSearch(WebCoverSearchTarget& target, QString site, QObject* parent)
    : QObject(parent), target_(target), site_(std::move(site)) {
  connect(&page_, &HttpDownload::finished, this, &WebCoverSearch::pageArrived);
  connect(&picture_, &HttpDownload::finished, this, &WebCoverSearch::imageIdHTTPWorkEnd);
}

// Between two pictures neither download is active, so chainRunning_ keeps a new search out until
// the list is used up.
bool WebCoverSearch::IsRunning() const { return page_.IsRunning() || chainRunning_; }

void WebCoverSearch::findButtonClick(const QString& artist, const QString& keywords, int limit) {
  if (IsRunning()) {
    Log::message(QStringLiteral("Find covers: a search is still running"));
    return;
  }
  target_.ShowWaitCursor(true);
  target_.ClearCoverTiles();
  limit_ = limit;
  const QString address = CoverSearchAddress(site_, artist, keywords);
  Log::message(QStringLiteral("Getting url=<") + address + QStringLiteral(">"));
  page_.Start(QUrl(address, QUrl::StrictMode), kMaxPageBytes, kTimeoutMs);
}

void WebCoverSearch::pageArrived() {
  // Cleared before the checks, so a failed page leaves no addresses of the search before.
  results_.clear();
  if (!page_.Succeeded()) {
    logSearchError(page_.ErrorText());
    target_.ShowWaitCursor(false);
    return;
  }
  // The page is kept as the site sent it; the links are read back from the file.
  QString reason;
  if (!SavedFile::Save(resultPagePath(), page_.Body(), &reason)) {
    logSearchError(SavedFile::FailureText(resultPagePath(), reason));
    target_.ShowWaitCursor(false);
    return;
  }
  QFile file(resultPagePath());
  if (!file.open(QIODevice::ReadOnly)) {
    logSearchError(file.errorString());
    target_.ShowWaitCursor(false);
    return;
  }
  // Latin-1 turns each byte into one character, so no byte of the page can fail to decode.
  const QString page = QString::fromLatin1(file.readAll());
  results_ = ScrapeFrontCoverAddresses(page, site_, limit_);
  fetchIndex_ = 0;
  if (results_.isEmpty()) {
    target_.ShowWaitCursor(false);
    return;
  }
  chainRunning_ = true;
  fetch(0);
}

void WebCoverSearch::fetch(int index) {
  arrived_ = false;
  picture_.Start(QUrl(results_.at(index), QUrl::StrictMode), kMaxPictureBytes, kTimeoutMs);
}

void WebCoverSearch::imageIdHTTPWorkEnd() {
  if (!picture_.Succeeded()) {
    Log::message(QStringLiteral("Error getting cover from internet. Error=<") + picture_.ErrorText() +
                 QStringLiteral(">"));
  } else {
    QByteArray bytes = picture_.Body();
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    QImageReader reader(&stream, "jpeg");
    // Read from the header before decoding. A size that cannot be read is -1x-1, which passes the
    // test below and leaves the verdict to ReadCappedImage.
    const QSize declared = reader.size();
    // A cover site's pictures are a few hundred pixels a side; a larger one is no cover.
    QImage picture;
    if (declared.width() > kMaxCoverSide || declared.height() > kMaxCoverSide) {
      Log::message(QStringLiteral("Error loading image. Error=a picture of %1x%2 is too large")
                       .arg(declared.width())
                       .arg(declared.height()));
    } else if (picture = ReadCappedImage(reader, results_.value(fetchIndex_)); picture.isNull()) {
      Log::message(QStringLiteral("Error loading image. Error=") + reader.errorString());
    } else {
      target_.AddCoverTile(picture, QStringLiteral("%1x%2").arg(picture.width()).arg(picture.height()));
    }
  }
  // Raised after a failure too; otherwise one bad picture would stall the chain.
  arrived_ = true;
}

void WebCoverSearch::Timer1Timer() {
  if (!arrived_ || !chainRunning_) return;
  arrived_ = false;
  // With three addresses the third picture ends at index 2; the step to 3 reaches the size and
  // ends the chain.
  ++fetchIndex_;
  if (fetchIndex_ >= results_.size()) {
    endChain();
    return;
  }
  target_.ShowWaitCursor(true);
  fetch(fetchIndex_);
}

void WebCoverSearch::endChain() {
  chainRunning_ = false;
  target_.ShowWaitCursor(false);
}

void WebCoverSearch::Reset() {
  // While the page loads, chainRunning_ is still false, so endChain below would not give the
  // cursor back.
  if (page_.IsRunning()) target_.ShowWaitCursor(false);
  page_.Cancel();
  picture_.Cancel();
  results_.clear();
  arrived_ = false;
  if (chainRunning_) endChain();
  fetchIndex_ = 0;
}
