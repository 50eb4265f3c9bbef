#pragma once
// The reply to one remote request: the echo line, rows gathered in a send
// buffer that goes out whenever it grows beyond 5000 characters, status texts
// sent at once, and the closing ";DONE;". Texts go out as UTF-8.

#include <QString>

class RemoteClient;

class RemoteReply {
 public:
  // Rows go out in pieces of a little over this many characters.
  static constexpr qsizetype kSendBufferChars = 5000;

  explicit RemoteReply(RemoteClient& client);

  // The command word and a line end.
  void Echo(const QString& word);
  // A status text, at once.
  void Status(const QString& text);
  // One row, with its own line end when it has one.
  void AddRow(const QString& row);
  // The buffer, when it holds anything.
  void Flush();
  // The buffer and ";DONE;".
  void Done();
  // The command failed: rows not yet sent are dropped, text and ";DONE;" follow what went out.
  void Fail(const QString& text);

 private:
  void SendLogged(const QString& text);

  RemoteClient& client_;
  QString buffer_;
};
