#pragma once
// Stands in for the desktop's browser while it lives: every address of the
// schemes below that is handed to QDesktopServices lands in Urls() instead of
// starting a program. Covers the schemes a faulty caller might let through
// too, so a test of a refusal never opens anything either.

#include <QList>
#include <QObject>
#include <QUrl>

class UrlOpenRecorder : public QObject {
  Q_OBJECT
 public:
  UrlOpenRecorder();
  ~UrlOpenRecorder() override;
  UrlOpenRecorder(const UrlOpenRecorder&) = delete;
  UrlOpenRecorder& operator=(const UrlOpenRecorder&) = delete;

  const QList<QUrl>& Urls() const { return urls_; }

 public slots:
  void Open(const QUrl& url);

 private:
  QList<QUrl> urls_;
};
