/*
 * Repacks newline-separated header text into one NUL-delimited buffer.
 */
#include "platform/audio/IcyHeaders.h"

#include <QList>

QByteArray IcyHeaderEntries(const QByteArray& headers) {
  QByteArray entries;
  for (const QByteArray& line : headers.split('\n')) {
    const QByteArray trimmed = line.trimmed();
    // A blank line's lone NUL would read as the list's end.
    if (!trimmed.isEmpty()) entries.append(trimmed).append('\0');
  }
  if (!entries.isEmpty()) entries.append('\0');
  return entries;
}
