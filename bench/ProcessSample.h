#pragma once
// One sample of a running process from /proc, for the soak benchmark: resident and
// proportional memory, an estimate of the heap in use (the [heap] mapping and the
// anonymous mappings' private dirty pages: the player has no way to report glibc's own
// figure), open descriptors, threads, CPU time, and a folder's size.

#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>

struct ProcessSample {
  double minutes = 0;
  qint64 rssKb = 0;
  qint64 pssKb = 0;
  qint64 heapKb = 0;
  int descriptors = 0;
  int threads = 0;
  double cpuSeconds = 0;
  qint64 dataBytes = 0;
  int plays = 0;           // songs seen starting so far
  const char* event = "";  // what the sample was taken around; empty for the regular ones
};

namespace ProcessSampling {

inline QByteArray ReadProc(int pid, const char* name) {
  QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The kB figure of the line starting with key ("VmRSS:").
inline qint64 KbField(const QByteArray& text, const QByteArray& key) {
  const qsizetype at = text.indexOf('\n' + key);
  const qsizetype start = at < 0 ? (text.startsWith(key) ? 0 : -1) : at + 1;
  if (start < 0) return 0;
  const qsizetype end = text.indexOf('\n', start);
  return text.mid(start + key.size(), end - start - key.size()).trimmed().split(' ').value(0).toLongLong();
}

// Private_Dirty of [heap] and of mappings without a name.
inline qint64 HeapEstimateKb(int pid) {
  const QByteArray smaps = ReadProc(pid, "smaps");
  qint64 total = 0;
  bool counted = false;
  for (const QByteArray& line : smaps.split('\n')) {
    if (line.isEmpty()) continue;
    if (line.at(0) >= 'A' && line.at(0) <= 'Z' && line.contains(':')) {
      if (counted && line.startsWith("Private_Dirty:"))
        total += line.mid(14).trimmed().split(' ').value(0).toLongLong();
      continue;
    }
    // A mapping's header: address perms offset dev inode [name].
    const QList<QByteArray> fields = line.simplified().split(' ');
    counted = fields.size() < 6 || fields[5] == "[heap]";
  }
  return total;
}

inline int CountEntries(const QString& folder) {
  return int(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size());
}

inline double CpuSeconds(int pid) {
  const QByteArray stat = ReadProc(pid, "stat");
  // The fields after the command's closing parenthesis: state is field 3, utime 14, stime 15.
  const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
  if (fields.size() < 13) return 0;
  return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(::sysconf(_SC_CLK_TCK));
}

// The bytes of every file under folder except the subfolder skipped.
inline qint64 FolderBytes(const QString& folder, const QString& skipped) {
  qint64 total = 0;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (!skipped.isEmpty() && path.startsWith(skipped + QLatin1Char('/'))) continue;
    total += it.fileInfo().size();
  }
  return total;
}

inline ProcessSample Take(int pid, const QString& dataFolder, const QString& skipped) {
  ProcessSample sample;
  sample.rssKb = KbField(ReadProc(pid, "status"), "VmRSS:");
  sample.pssKb = KbField(ReadProc(pid, "smaps_rollup"), "Pss:");
  sample.heapKb = HeapEstimateKb(pid);
  sample.descriptors = CountEntries(QStringLiteral("/proc/%1/fd").arg(pid));
  sample.threads = CountEntries(QStringLiteral("/proc/%1/task").arg(pid));
  sample.cpuSeconds = CpuSeconds(pid);
  sample.dataBytes = FolderBytes(dataFolder, skipped);
  return sample;
}

}  // namespace ProcessSampling
