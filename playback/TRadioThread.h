#pragma once
// Opens one internet radio station: connects to the url and hands the stream
// to the audio engine. One thread per connection; it frees itself when it ends.

#include <QString>
#include <QThread>

class TRadioThread : public QThread {
  Q_OBJECT
 public:
  // With createSuspended false the thread starts at once.
  TRadioThread(const QString& url, bool createSuspended);
  ~TRadioThread() override;

  const QString& Url() const { return url_; }

 protected:
  void run() override;

 private:
  QString url_;
};
