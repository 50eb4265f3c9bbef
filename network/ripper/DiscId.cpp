/*
 * Computes a disc's freedb id from its table of contents and formats it for the log, keys and
 * queries.
 */
#include "network/ripper/DiscId.h"

namespace {
int digitSum(int value) {
  int sum = 0;
  for (; value > 0; value /= 10) sum += value % 10;
  return sum;
}
}  // namespace

namespace DiscId {

int Compute(const CdToc& toc) {
  const int tracks = int(toc.size()) - 1;
  if (tracks < 1) return kNone;
  int digits = 0;
  for (int i = 0; i < tracks; ++i) digits += digitSum(toc[i].Seconds());
  const int playSeconds = toc[tracks].Seconds() - toc[0].Seconds();
  // Starts at 2 and 205 seconds with the lead-out at 430 give digit sum 9, play time 428 and 2
  // tracks: 0901ac02. The top byte stays below 255, so no id equals kNone.
  const quint32 id =
      (quint32(digits % 255) << 24) | (quint32(playSeconds & 0xffff) << 8) | quint32(tracks & 0xff);
  return int(id);
}

QString LogText(int discId) {
  return QStringLiteral("%1").arg(quint32(discId), 8, 16, QLatin1Char('0')).toUpper();
}

QString KeyText(int discId) { return QStringLiteral("%1").arg(quint32(discId), 8, 16, QLatin1Char('0')); }

QString QueryCommand(int discId, const CdToc& toc) {
  const int tracks = int(toc.size()) - 1;
  QString command = QStringLiteral("cddb+query+%1+%2").arg(quint32(discId), 0, 16).arg(tracks);
  for (int i = 0; i < tracks; ++i) command += QLatin1Char('+') + QString::number(toc[i].FrameOffset());
  // The length sent is the lead-out's absolute time, not the play time used in the id.
  return command + QLatin1Char('+') + QString::number(toc.last().Seconds());
}

}  // namespace DiscId
