/*
 * Puts one request's answer on the wire: rows wait in a buffer, while the echo and statuses go
 * straight to the client. A status does not flush, so rows added before it would arrive after it
 * unless Flush is called first.
 */
#include "network/remote/RemoteReply.h"

#include "network/remote/RemoteClient.h"
#include "platform/log/Log.h"

RemoteReply::RemoteReply(RemoteClient& client) : client_(client) {}

void RemoteReply::Echo(const QString& word) { client_.Send((word + QStringLiteral("\r\n")).toUtf8()); }

void RemoteReply::Status(const QString& text) { SendLogged(text); }

void RemoteReply::AddRow(const QString& row) {
  buffer_ += row;
  // Checked after appending, so a row is never split: 4990 characters plus a row of 30 go out as
  // one piece of 5020.
  if (buffer_.size() > kSendBufferChars) Flush();
}

void RemoteReply::Flush() {
  if (buffer_.isEmpty()) return;
  SendLogged(buffer_);
  buffer_.clear();
}

void RemoteReply::Done() {
  Flush();
  SendLogged(QStringLiteral(";DONE;"));
}

void RemoteReply::Fail(const QString& text) {
  buffer_.clear();
  SendLogged(text);
  SendLogged(QStringLiteral(";DONE;"));
}

void RemoteReply::SendLogged(const QString& text) {
  Log::message(QStringLiteral("Remote(%1) Sending=<%2>").arg(client_.Address(), text));
  client_.Send(text.toUtf8());
}
