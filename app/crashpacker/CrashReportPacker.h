#pragma once
// Packs a crash's files into DATADIR/CrashReport.zip for the user to send:
// the report, the log, the settings, the library and the play counts, in
// that order, each under its own file name. A file that is not there is left
// out.

#include <QString>
#include <QStringList>

class CrashReportPacker {
 public:
  static QString ArchiveName() { return QStringLiteral("CrashReport.zip"); }
  // The files packed, in the archive's order.
  static QStringList FileNames(const QString& reportName, const QString& logName);
  // False with the reason in error when the archive could not be written.
  static bool Pack(const QString& dataFolder, const QString& reportName, const QString& logName,
                   QString* error);
};
