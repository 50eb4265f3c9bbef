#pragma once
// Asks the language server for a newer copy of a language file. The download
// runs while the editor stays responsive; a copy that arrives whole and carries
// a version is kept as DATADIR/onlineLang.ini, and finished() says whether it is
// newer than the file in use. Failures are logged here; the editor tells the
// operator.

#include <QObject>
#include <QString>

class HttpDownload;

class OnlineLanguageCheck : public QObject {
  Q_OBJECT
 public:
  enum class Outcome { Newer, NotNewer, Failed };

  static constexpr int kTimeoutMs = 10000;

  explicit OnlineLanguageCheck(QObject* parent = nullptr, int timeoutMs = kTimeoutMs);
  ~OnlineLanguageCheck() override;

  // base + "/download/Languages/" + the name, percent-encoded, + ".ini".
  static QString AddressOf(const QString& base, const QString& languageName);
  // The server named by [TranslationForm] "LanguageServer"; none by default.
  static QString ConfiguredServer();

  // Starts a check against the version of the language file in use; a check
  // still running is abandoned.
  void Start(const QString& base, const QString& languageName, int localVersion);
  // Abandons a running check without a finished().
  void Abandon();
  bool IsRunning() const { return running_; }
  const QString& Address() const { return address_; }

 signals:
  void finished(OnlineLanguageCheck::Outcome outcome);

 private:
  void downloadFinished();
  Outcome judgeDownload(QString& why) const;

  HttpDownload* download_;
  int timeoutMs_;
  int localVersion_ = 0;
  QString address_;
  bool running_ = false;
};
