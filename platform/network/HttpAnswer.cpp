/*
 * Parses an HTTP answer incrementally: Feed() appends bytes to pending_, and part_ remembers where
 * parsing stopped, so input may be split anywhere. The head is read first and decides whether a
 * plain body or chunks follow. The readers consume pending_, and body bytes pass through
 * addBody(), which enforces the cap. Once state_ leaves Reading, further bytes are ignored, and a
 * failure drops the body gathered so far.
 */
#include "platform/network/HttpAnswer.h"

namespace {
// A chunk's size line is a few hex digits and perhaps an extension; more is no chunk size.
constexpr qsizetype kMaxChunkLineBytes = 1024;
}  // namespace

HttpAnswer::State HttpAnswer::Feed(const QByteArray& bytes) {
  if (state_ != State::Reading) return state_;
  pending_ += bytes;
  // False means either that more bytes are needed or that the head was refused; state_ tells
  // which.
  if (part_ == Part::Head && !readHead()) return state_;
  if (part_ == Part::Body) {
    readBody();
  } else if (part_ != Part::Head) {
    readChunks();
  }
  return state_;
}

HttpAnswer::State HttpAnswer::Closed() {
  if (state_ != State::Reading) return state_;
  // Only a body without a declared length may end by closing; one cut short of its Content-Length,
  // or in the middle of its chunks, fails.
  if (part_ == Part::Body && length_ < 0) {
    state_ = State::Complete;
    return state_;
  }
  return fail(part_ == Part::Head
                  ? QStringLiteral("The server closed the connection before its answer")
                  : QStringLiteral("The server closed the connection before the end of its answer"));
}

QByteArray HttpAnswer::Header(const QByteArray& name) const {
  for (const auto& header : headers_)
    if (header.first.compare(name, Qt::CaseInsensitive) == 0) return header.second;
  return {};
}

bool HttpAnswer::takeLine(QByteArray* line) {
  const qsizetype end = pending_.indexOf('\n');
  if (end < 0) return false;
  *line = pending_.left(end);
  // Lines ending in a bare "\n" are accepted too.
  if (line->endsWith('\r')) line->chop(1);
  pending_.remove(0, end + 1);
  return true;
}

bool HttpAnswer::readHead() {
  static const QByteArray kVersion = "HTTP/";
  // Compares only as many bytes as have come: "HT" may still become "HTTP/", while "<ht" is
  // refused without waiting for a line end.
  if (status_ == 0 && !pending_.startsWith(kVersion.left(pending_.size())))
    return refuse(QStringLiteral("The server's answer is not HTTP"));
  QByteArray line;
  while (takeLine(&line)) {
    // The 2 stands for the line end that takeLine() removed, so empty or short lines count against
    // the cap as well.
    headBytes_ += line.size() + 2;
    if (headBytes_ > kMaxHeadBytes) break;
    if (status_ == 0) {
      // "HTTP/1.1 200 OK"
      const QList<QByteArray> parts = line.split(' ');
      bool number = false;
      const int status = parts.value(1).toInt(&number);
      if (!line.startsWith("HTTP/") || !number || status < 100 || status > 999) {
        return refuse(QStringLiteral("The server's answer is not HTTP"));
      }
      status_ = status;
      // In "HTTP/1.1 200 OK" the spaces are at 8 and 12, so the reason starts at 13. Without a
      // second space indexOf gives -1 and mid(0) returns the whole line, which is why the next
      // line clears it.
      reason_ = QString::fromLatin1(line.mid(line.indexOf(' ', line.indexOf(' ') + 1) + 1)).trimmed();
      if (parts.size() < 3) reason_.clear();
      continue;
    }
    if (line.isEmpty()) {
      const QByteArray length = Header("Content-Length");
      // Chunked coding wins over a Content-Length sent alongside it.
      if (Header("Transfer-Encoding").toLower().contains("chunked")) {
        part_ = Part::ChunkSize;
      } else if (!length.isEmpty()) {
        bool number = false;
        length_ = length.toLongLong(&number);
        if (!number || length_ < 0) {
          return refuse(
              QStringLiteral("The answer's length <%1> is no number").arg(QString::fromLatin1(length)));
        }
        if (length_ > maxBodyBytes_)
          return refuse(QStringLiteral("The answer is larger than %1 bytes").arg(maxBodyBytes_));
        part_ = Part::Body;
      } else {
        // length_ stays -1 here, so the body runs until Closed().
        part_ = Part::Body;
      }
      return true;
    }
    const qsizetype colon = line.indexOf(':');
    if (colon > 0) headers_.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
  }
  // Counts the unfinished line too, so a header line that never ends is also refused.
  if (headBytes_ + pending_.size() > kMaxHeadBytes)
    return refuse(QStringLiteral("The answer's headers are larger than %1 bytes").arg(kMaxHeadBytes));
  return false;
}

bool HttpAnswer::addBody(const QByteArray& bytes) {
  if (body_.size() + bytes.size() > maxBodyBytes_)
    return refuse(QStringLiteral("The answer is larger than %1 bytes").arg(maxBodyBytes_));
  body_ += bytes;
  return true;
}

bool HttpAnswer::readBody() {
  if (length_ < 0) {
    const bool added = addBody(pending_);
    pending_.clear();
    return added;
  }
  // Bytes beyond the declared length are dropped. A length of 0 completes at once, even with
  // nothing pending.
  const qint64 wanted = length_ - body_.size();
  if (!addBody(pending_.left(wanted))) return false;
  pending_.clear();
  if (body_.size() == length_) state_ = State::Complete;
  return true;
}

bool HttpAnswer::readChunks() {
  // Each pass handles one part and moves on, or returns true to wait for more bytes with part_
  // unchanged.
  while (state_ == State::Reading) {
    QByteArray line;
    switch (part_) {
      case Part::ChunkSize: {
        if (!takeLine(&line)) {
          if (pending_.size() > kMaxChunkLineBytes)
            return refuse(QStringLiteral("A chunk of the answer has no size"));
          return true;
        }
        bool number = false;
        const qsizetype extension = line.indexOf(';');
        // The size is hexadecimal and ends at any extension: "1a;x=y" gives 26.
        chunkLeft_ = (extension >= 0 ? line.left(extension) : line).trimmed().toLongLong(&number, 16);
        if (!number || chunkLeft_ < 0) return refuse(QStringLiteral("A chunk of the answer has no size"));
        // Refused on the announced size, before its data comes; subtracting avoids the overflow
        // that adding a huge size could cause.
        if (chunkLeft_ > maxBodyBytes_ - body_.size())
          return refuse(QStringLiteral("The answer is larger than %1 bytes").arg(maxBodyBytes_));
        part_ = chunkLeft_ == 0 ? Part::Trailer : Part::ChunkData;
        break;
      }
      case Part::ChunkData: {
        if (pending_.isEmpty()) return true;
        const QByteArray piece = pending_.left(chunkLeft_);
        pending_.remove(0, piece.size());
        if (!addBody(piece)) return false;
        chunkLeft_ -= piece.size();
        if (chunkLeft_ == 0) part_ = Part::ChunkEnd;
        break;
      }
      case Part::ChunkEnd:
        if (!takeLine(&line)) return true;
        part_ = Part::ChunkSize;
        break;
      case Part::Trailer:
        if (!takeLine(&line)) {
          if (headBytes_ + pending_.size() > kMaxHeadBytes)
            return refuse(QStringLiteral("The answer's headers are larger than %1 bytes").arg(kMaxHeadBytes));
          return true;
        }
        // Trailer lines share the head's byte budget and are not added to headers_.
        headBytes_ += line.size() + 2;
        if (headBytes_ > kMaxHeadBytes)
          return refuse(QStringLiteral("The answer's headers are larger than %1 bytes").arg(kMaxHeadBytes));
        if (line.isEmpty()) state_ = State::Complete;
        break;
      case Part::Head:
      case Part::Body:
        return true;
    }
  }
  return state_ != State::Failed;
}

bool HttpAnswer::refuse(const QString& why) {
  fail(why);
  return false;
}

HttpAnswer::State HttpAnswer::fail(const QString& why) {
  state_ = State::Failed;
  error_ = why;
  body_.clear();
  pending_.clear();
  return state_;
}
