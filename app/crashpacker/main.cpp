// TheQorvaneCrashPacker <data folder> <report file> <log file>: started by a
// crashing player, packs its report with the data files into CrashReport.zip.
// A program of its own, since the crashed process can do no such work.

#include <signal.h>

#include <QFile>
#include <cstdio>

#include "app/crashpacker/CrashReportPacker.h"

int main(int argc, char** argv) {
  // The crashed player's handler had its crash signals blocked; this program
  // takes them as any program does.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <data folder> <report file> <log file>\n", argv[0]);
    return 2;
  }
  QString error;
  if (!CrashReportPacker::Pack(QFile::decodeName(argv[1]), QFile::decodeName(argv[2]),
                               QFile::decodeName(argv[3]), &error)) {
    std::fprintf(stderr, "TheQorvaneCrashPacker: %s\n", error.toLocal8Bit().constData());
    return 1;
  }
  return 0;
}
