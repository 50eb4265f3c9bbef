// The local freedb lookup in a 20 MB range file whose matching entry is the last one, against
// only reading the file's bytes in the same run. The lookup reads the file once and searches its
// bytes; it should cost at most three times the read.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "network/ripper/LocalFreedbFile.h"

namespace {

constexpr qint64 kFileBytes = 20 * 1000 * 1000;
constexpr int kRounds = 9;

QByteArray entry(quint32 id, int firstOffset, int secondOffset) {
  QByteArray text = "#FILENAME=" + QByteArray::number(id, 16).rightJustified(8, '0') +
                    "\n# xmcd\n#\n# Track frame offsets:\n#\t" + QByteArray::number(firstOffset) + "\n#\t" +
                    QByteArray::number(secondOffset) + "\n#\n# Disc length: 420 seconds\n";
  text +=
      "DISCID=" + QByteArray::number(id, 16) + "\nDTITLE=Some Artist / Some Album\nDYEAR=1998\nDGENRE=Rock\n";
  for (int track = 0; track < 12; ++track)
    text += "TTITLE" + QByteArray::number(track) + "=A title of a song\n";
  return text + "EXTD=\nPLAYORDER=\n";
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("00to0f"));
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return 1;
    QByteArray bytes;
    // Entries of the same top byte, some even sharing the disc's id with other offsets.
    for (quint32 i = 0; bytes.size() < kFileBytes; ++i)
      bytes += i % 997 == 0 ? entry(0x0501a202, 150, 999)
                            : entry(0x05000000 | (i & 0xffffff), 150, 20000 + int(i % 5000));
    bytes += entry(0x0501a202, 150, 15760);
    file.write(bytes);
  }
  const CdToc toc{{0, 2, 0}, {3, 30, 10}, {7, 0, 1}};
  const QByteArray key = LocalFreedbFile::SearchKey(0x0501a202);
  std::vector<double> readMs;
  std::vector<double> lookupMs;
  qsizetype matches = 0;
  for (int round = 0; round < kRounds; ++round) {
    QElapsedTimer clock;
    clock.start();
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    readMs.push_back(clock.nsecsElapsed() / 1e6);
    clock.restart();
    matches = LocalFreedbFile::Read(path, key, toc).size();
    lookupMs.push_back(clock.nsecsElapsed() / 1e6);
    if (bytes.isEmpty()) return 1;
  }
  const double read = median(readMs);
  const double lookup = median(lookupMs);
  std::printf("local freedb, %lld byte range file, entry last (median of %d)\n",
              qlonglong(QFile(path).size()), kRounds);
  std::printf("  read the bytes only: %8.2f ms\n", read);
  std::printf("  lookup:              %8.2f ms  (%lld match, %.2f x the read)\n", lookup, qlonglong(matches),
              lookup / read);
  return matches == 1 ? 0 : 1;
}
