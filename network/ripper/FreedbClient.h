#pragma once
// One freedb request over HTTP (CDDB protocol level 5): a GET of the server's cddb.cgi, waited
// for in a local event loop so the window keeps painting, bounded in time and size.

#include <QString>
#include <QUrl>

struct FreedbReply {
  bool succeeded = false;
  QString text;   // the decoded body when it succeeded
  QString error;  // why not, when it did not
};

class FreedbClient {
 public:
  static constexpr int kTimeoutMs = 10000;
  // freedb's replies are a few kilobytes; a server sending more is not one.
  static constexpr qint64 kMaxReplyBytes = 1024 * 1024;
  // The hello names a user, a host and a client; freedb asks only that they be there.
  static constexpr const char* kHelloHost = "qorvane";

  // "http://" + server + "/~cddb/cddb.cgi?cmd=" + command + the hello and protocol level.
  static QUrl Address(const QString& server, const QString& command);

  FreedbReply Get(const QString& server, const QString& command);
  // A request is under way (its loop runs below whoever asks).
  bool IsBusy() const { return busy_; }

 private:
  bool busy_ = false;
};
