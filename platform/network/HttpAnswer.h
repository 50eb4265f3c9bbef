#pragma once
// One HTTP/1.x answer read as its bytes come, within caps: the status line and
// the headers may take kMaxHeadBytes, the body the caller's maximum, whether it
// comes with a length, in chunks or until the server closes. A server that
// sends header lines without end, or more body than asked for, is refused as
// soon as it passes the cap; nothing beyond a cap is kept.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

class HttpAnswer {
 public:
  static constexpr qsizetype kMaxHeadBytes = 64 * 1024;
  enum class State { Reading, Complete, Failed };

  explicit HttpAnswer(qint64 maxBodyBytes) : maxBodyBytes_(maxBodyBytes) {}

  // Takes the next bytes from the server; returns the state after them.
  State Feed(const QByteArray& bytes);
  // The server closed the connection: an answer without a length ends here.
  State Closed();

  State state() const { return state_; }
  int Status() const { return status_; }
  const QString& Reason() const { return reason_; }
  // The first header of that name (case-insensitive), trimmed; empty when none came.
  QByteArray Header(const QByteArray& name) const;
  const QByteArray& Body() const { return body_; }
  const QString& ErrorText() const { return error_; }

 private:
  enum class Part { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailer };

  bool readHead();
  bool readBody();
  bool readChunks();
  // Takes one line (without its end) from pending_; false when none is complete yet.
  bool takeLine(QByteArray* line);
  bool addBody(const QByteArray& bytes);
  State fail(const QString& why);
  // fail() for the readers: always false.
  bool refuse(const QString& why);

  qint64 maxBodyBytes_;
  State state_ = State::Reading;
  Part part_ = Part::Head;
  QByteArray pending_;
  qsizetype headBytes_ = 0;
  int status_ = 0;
  QString reason_;
  QList<QPair<QByteArray, QByteArray>> headers_;
  qint64 length_ = -1;  // -1: until the server closes
  qint64 chunkLeft_ = 0;
  QByteArray body_;
  QString error_;
};
