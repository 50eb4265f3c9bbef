#pragma once
// Cuts the bytes a remote client sends into requests. Fields end at ";"; a
// field that begins with a double quote runs to its closing quote (a doubled
// quote stands for one, a ";" inside does not cut); empty fields are dropped;
// the field "DONE" (exactly) finishes a request, whose fields are joined by
// ";". Bytes after a NUL in one read are ignored. The unfinished tail of a
// read is kept as bytes, so a field or a UTF-8 character split between reads
// arrives whole. A plain function over bytes: no socket, no clock.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

// What one client has sent so far that has not finished a request yet.
struct FramingState {
  QByteArray tail;             // bytes of a field whose ";" has not come yet
  QString message;             // fields of the request under construction
  qsizetype messageBytes = 0;  // their size as they came in, separators included

  bool Unfinished() const { return !tail.isEmpty() || !message.isEmpty(); }
  qsizetype PendingBytes() const { return messageBytes + tail.size(); }
};

enum class FramingFault { None, RequestTooLong, ControlCharacters };

// A field added to the request under construction, for the log.
struct BuildingStep {
  QString message;
  int count = 0;  // requests finished earlier in the same read
};

struct FramedRead {
  QStringList requests;  // finished, in the order they came
  QList<BuildingStep> steps;
  // On a fault the state is emptied and the connection is to be dropped.
  FramingFault fault = FramingFault::None;
};

// A request and its unfinished tail together may not grow beyond this.
inline constexpr qsizetype kMaxPendingRequestBytes = 65536;

FramedRead FrameRequests(FramingState& state, QByteArrayView read,
                         qsizetype maxPendingBytes = kMaxPendingRequestBytes);

// Whether the first bytes of a connection open an HTTP request ("GET ",
// "POST ", ...): a browser or a scanner, not a remote client.
enum class HttpOpening { Undecided, Http, NotHttp };
HttpOpening ClassifyOpening(QByteArrayView firstBytes);
// The most bytes ClassifyOpening needs to decide.
inline constexpr qsizetype kHttpOpeningBytes = 8;
