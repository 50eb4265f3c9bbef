#pragma once
// The cover finder's search: downloads the site's result page, keeps it as
// DATADIR/coverSearch.html, scrapes the front-cover addresses and fetches the
// pictures one at a time, each one turned into a tile. A 100 ms tick moves the
// chain on: the next picture is asked for on the first tick after the last
// one ended, so the window paints between pictures and nothing ever waits.
// Every transfer is bounded in time and size; a failed one is logged and the
// chain goes on.

#include <QObject>
#include <QString>
#include <QStringList>

#include "platform/network/HttpDownload.h"

class WebCoverSearchTarget;

class WebCoverSearch : public QObject {
  Q_OBJECT
 public:
  static constexpr int kTimeoutMs = 10000;
  static constexpr qint64 kMaxPageBytes = 4 * 1024 * 1024;
  static constexpr qint64 kMaxPictureBytes = 16 * 1024 * 1024;

  WebCoverSearch(WebCoverSearchTarget& target, QString site, QObject* parent = nullptr);

  // Starts a search for up to limit covers. Ignored (logged) while one runs.
  void findButtonClick(const QString& artist, const QString& keywords, int limit);
  // The tick: once the last picture has arrived, asks for the next one.
  void Timer1Timer();
  // Drops every transfer and the addresses found; the tiles are the window's.
  void Reset();
  bool IsRunning() const;
  const QStringList& ResultList() const { return results_; }

 private:
  void pageArrived();
  void imageIdHTTPWorkEnd();
  void fetch(int index);
  void endChain();

  WebCoverSearchTarget& target_;
  QString site_;
  HttpDownload page_;
  HttpDownload picture_;
  QStringList results_;
  int fetchIndex_ = 0;
  bool arrived_ = false;
  bool chainRunning_ = false;
  int limit_ = 6;
};
