// The crash handler in a child program that crashes on request: the signal
// that ends it, the report, the log ending with the crash and the archive.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <vector>

#include "app/crashpacker/CrashReportPacker.h"
#include "platform/zip/ZipArchive.h"

namespace {

// A child that hangs is killed after this.
constexpr int kChildLimitMs = 15000;
// The order matters twice: writeDataFiles pairs these names with its contents by index, and the
// archive must list them in this order.
const QStringList kDataFiles = {QStringLiteral("TheQorvane.ini"), QStringLiteral("Library.db"),
                                QStringLiteral("usage.db")};

// When ended is false the child either could not be started or was killed at the limit, and the
// other two fields keep their defaults.
struct ChildEnd {
  bool ended = false;
  int signal = 0;  // the signal that ended it, 0 when it exited
  int exitCode = -1;
};

ChildEnd runChild(const char* crash, const QString& dataFolder) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QORVANE_DATA_DIR"), dataFolder);
#ifdef QORVANE_SANITIZE
  // The child's own handler must see the signals, not the sanitizer's.
  environment.insert(QStringLiteral("ASAN_OPTIONS"),
                     QStringLiteral("handle_segv=0:handle_abort=0:handle_sigbus=0:handle_sigfpe=0:"
                                    "handle_sigill=0:detect_stack_use_after_return=0:detect_leaks=0"));
#endif
  // The vector owns the bytes and envp only points into them, so it is filled completely first and
  // has to outlive the spawn. The null pointer marks the end of the list.
  std::vector<QByteArray> variables;
  for (const QString& variable : environment.toStringList()) variables.push_back(variable.toLocal8Bit());
  std::vector<char*> envp;
  for (QByteArray& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  char program[] = CRASH_CHILD;
  QByteArray kind(crash);
  char* argv[] = {program, kind.data(), nullptr};

  ChildEnd end;
  pid_t child = 0;
  // posix_spawn returns the error number itself, so anything but 0 means there is no child to wait
  // for.
  if (posix_spawn(&child, program, nullptr, nullptr, argv, envp.data()) != 0) return end;
  // Looks every 10 ms, up to 1500 times. With WNOHANG waitpid returns 0 at once while the child
  // still runs, which keeps the limit in force.
  for (int waitedMs = 0; waitedMs < kChildLimitMs; waitedMs += 10) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      end.ended = true;
      end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
      end.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      return end;
    }
    QThread::msleep(10);
  }
  // The blocking wait after the kill collects the child, so no zombie is left behind. The end is
  // still returned with ended false, which the tests take as a hang.
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return end;
}

// A file that cannot be opened reads as empty, so a missing report fails at the content checks.
QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeDataFiles(const QString& folder) {
  const QByteArray contents[] = {
      "[SettingsForm]\r\nConfig version=5204\r\n",
      "Alive}|{Zefra}|{Gold}|{/m/pop/Zefra/Alive.mp3}|{Dance}|{2004}|{1}|{0}|{180}|{-1\r\n",
      "/m/pop/Zefra/Alive.mp3=3\r\n"};
  for (int i = 0; i < kDataFiles.size(); ++i) {
    QFile file(QDir(folder).filePath(kDataFiles[i]));
    // A failed ASSERT returns from this helper only; the calling test goes on with whatever was
    // written.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents[i]);
  }
}

// Sorted by name, and '.' sorts before '_', so a plain report comes ahead of the one with the
// suffix _2 and the same stamp.
QStringList reportsIn(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral("bugReport_*.txt")}, QDir::Files, QDir::Name);
}

// "bugReport_<stamp>.txt" -> "Log_<stamp>.sil"
QString logNameOf(const QString& reportName) {
  // Drops the 10 characters of "bugReport_" and the 4 of ".txt". A suffix is carried along:
  // bugReport_01052024_102030_2.txt gives Log_01052024_102030_2.sil.
  return QStringLiteral("Log_") + reportName.mid(10).chopped(4) + QStringLiteral(".sil");
}

// The report's own file, the log ending with the crash at the report's time,
// and the archive of both with the data files in order.
void expectCrashFiles(const QString& folder, const QString& reportName, const QStringList& dataFiles) {
  SCOPED_TRACE(reportName.toStdString());
  const QByteArray report = readAll(QDir(folder).filePath(reportName));
  // The dot does not match a newline, so each repetition is one line ending in a bracketed
  // address. At least three are needed, and they must close the report.
  static const QRegularExpression backTrace(QStringLiteral("Back-trace:\\n(.*\\[0x[0-9a-f]+\\]\\n){3,}$"));
  EXPECT_TRUE(backTrace.match(QString::fromUtf8(report)).hasMatch()) << report.toStdString();
  EXPECT_TRUE(report.contains("crash_report_child")) << report.toStdString();
  EXPECT_TRUE(report.contains("\nVersion: 5.2.0.4\n"));

  const QString logName = logNameOf(reportName);
  const QByteArray log = readAll(QDir(folder).filePath(logName));
  EXPECT_TRUE(log.left(log.indexOf('\n')).endsWith(" Main Message Crash test: started"))
      << log.left(200).toStdString();
  const QByteArray crashText = "Caught unhandled exception: \n\n" + report.chopped(1) + "\n";
  // Asserted, since the next step chops off as many bytes as crashText has and would cut into
  // other lines if the log ended differently.
  ASSERT_TRUE(log.endsWith(crashText)) << log.right(300).toStdString();
  const QByteArray before = log.chopped(crashText.size());
  // What is left after the last newline is the start of the crash's own log line: time, hex
  // number, thread and level, with the crash text cut away.
  const QByteArray crashHead = before.mid(before.lastIndexOf('\n') + 1);
  // The group stops before the milliseconds because the stamp in the file names goes no finer than
  // seconds.
  static const QRegularExpression head(
      QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)\\.\\d{3} [0-9a-f]{12,} Main Error   $"));
  const auto match = head.match(QString::fromUtf8(crashHead));
  ASSERT_TRUE(match.hasMatch()) << crashHead.toStdString();
  // The file names' stamp is the crash line's time, and that is the local time now.
  const QDateTime crashTime = QDateTime::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
  // Compared as a prefix, because a suffix such as _2 may follow the stamp. A crash at 2024-05-01
  // 10:20:30 needs a name starting with bugReport_01052024_102030.
  EXPECT_TRUE(reportName.startsWith(QStringLiteral("bugReport_") +
                                    crashTime.toString(QStringLiteral("ddMMyyyy_hhmmss"))));
  // Two minutes leaves ample room for a run limited to 15 seconds, while a local offset wrong by
  // half an hour would still fail.
  EXPECT_LT(qAbs(crashTime.secsTo(QDateTime::currentDateTime())), 120);

  ZipArchive archive;
  ASSERT_TRUE(archive.Open(QDir(folder).filePath(CrashReportPacker::ArchiveName())));
  EXPECT_EQ(archive.MemberNames(), QStringList({reportName, logName}) + dataFiles);
  for (const QString& member : archive.MemberNames()) {
    // A member that cannot be extracted becomes "missing", so it does not pass as equal to an
    // empty file.
    EXPECT_EQ(archive.Extract(member).value_or("missing"), readAll(QDir(folder).filePath(member)))
        << member.toStdString();
  }
}

struct CrashCase {
  const char* name;
  const char* crash;
  int signal;
  // Use an empty string for none, not null: the test reads note[0] without a check.
  const char* note;  // the noted line the report holds, if any
};

// Named in ctest's listing by the crash, not by the bytes of the case.
void PrintTo(const CrashCase& c, std::ostream* out) { *out << c.crash; }

class CrashReportTable : public ::testing::TestWithParam<CrashCase> {};

TEST_P(CrashReportTable, EndsByTheSignalWithReportLogAndArchive) {
  const CrashCase& c = GetParam();
  QTemporaryDir data;
  writeDataFiles(data.path());

  const ChildEnd end = runChild(c.crash, data.path());

  ASSERT_TRUE(end.ended) << "the child hung";
  // The handler has to let the original signal end the child after writing its files; a handler
  // that simply exited would show up here as signal 0.
  EXPECT_EQ(end.signal, c.signal) << "exit code " << end.exitCode;
  const QStringList reports = reportsIn(data.path());
  ASSERT_EQ(reports.size(), 1) << reports.join(' ').toStdString();
  const QByteArray report = readAll(data.filePath(reports[0]));
  // Everything but SIGSEGV is taken for SIGABRT, so a case with a third signal needs its name
  // added here.
  const QByteArray signalName = c.signal == SIGSEGV ? "SIGSEGV" : "SIGABRT";
  EXPECT_TRUE(report.contains("\nSignal: " + signalName + " (" + QByteArray::number(c.signal) + ")\n"))
      << report.toStdString();
  if (c.note[0]) {
    EXPECT_TRUE(report.contains(QByteArray("\n") + c.note + "\n")) << report.toStdString();
  }
  expectCrashFiles(data.path(), reports[0], kDataFiles);
}

INSTANTIATE_TEST_SUITE_P(
    Crashes, CrashReportTable,
    ::testing::Values(
        CrashCase{"NullWrite", "null-write", SIGSEGV, ""}, CrashCase{"Abort", "abort", SIGABRT, ""},
        CrashCase{"UncaughtException", "exception", SIGABRT,
                  "Uncaught exception: std::runtime_error: the child's own failure"},
        CrashCase{"QtFatal", "qfatal", SIGABRT, "Fatal error: the child's fatal message 42"},
        CrashCase{"StackOverflow", "stack-overflow", SIGSEGV, ""},
        CrashCase{"WorkerThreadNullWrite", "worker-null-write", SIGSEGV, ""},
        // The handler never takes the log's lock, so a thread holding it cannot hang the report.
        CrashCase{"WhileAnotherThreadHoldsTheLogLock", "log-lock-held", SIGSEGV, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CrashReport, TwoThreadsCrashingAtOnceWriteOneReport) {
  QTemporaryDir data;
  writeDataFiles(data.path());

  const ChildEnd end = runChild("two-threads", data.path());

  ASSERT_TRUE(end.ended);
  EXPECT_EQ(end.signal, SIGSEGV);
  const QStringList reports = reportsIn(data.path());
  // Both threads write through null at about the same moment; a second report would mean that each
  // had written its own.
  ASSERT_EQ(reports.size(), 1) << reports.join(' ').toStdString();
  EXPECT_EQ(QDir(data.path()).entryList({QStringLiteral("Log_*.sil")}).size(), 1);
  expectCrashFiles(data.path(), reports[0], kDataFiles);
}

TEST(CrashReport, ASecondCrashInTheSameSecondTakesTheSuffixForBothFiles) {
  // Two runs take a fraction of a second; started as a second begins they
  // almost always share it. A run that straddled two seconds is tried again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    // A fresh folder for each attempt, so reports of a straddled attempt do not add to the count
    // of two.
    QTemporaryDir data;
    writeDataFiles(data.path());
    while (QTime::currentTime().msec() > 50) QThread::msleep(5);

    // The two runs crash differently so that the signal in the suffixed report proves it belongs
    // to the second.
    ASSERT_EQ(runChild("null-write", data.path()).signal, SIGSEGV);
    ASSERT_EQ(runChild("abort", data.path()).signal, SIGABRT);

    const QStringList reports = reportsIn(data.path());
    ASSERT_EQ(reports.size(), 2);
    // The first report's name without .txt must begin the second's; if it does not, the stamps
    // differ and the attempt says nothing about suffixes.
    if (!reports[1].startsWith(reports[0].chopped(4))) continue;
    EXPECT_EQ(reports[1], reports[0].chopped(4) + QStringLiteral("_2.txt"));
    EXPECT_TRUE(QFile::exists(data.filePath(logNameOf(reports[0]))));
    // The archive is the second crash's.
    expectCrashFiles(data.path(), reports[1], kDataFiles);
    EXPECT_TRUE(readAll(data.filePath(reports[1])).contains("Signal: SIGABRT (6)"));
    return;
  }
  GTEST_SKIP() << "the runs never shared a second";
}

TEST(CrashReport, WithoutSettingsLibraryOrPlayCountsTheArchiveHoldsReportAndLog) {
  QTemporaryDir data;

  const ChildEnd end = runChild("null-write", data.path());

  ASSERT_TRUE(end.ended);
  EXPECT_EQ(end.signal, SIGSEGV);
  const QStringList reports = reportsIn(data.path());
  ASSERT_EQ(reports.size(), 1);
  // No data files were written, so the archive must hold just the report and the log: absent files
  // are left out, not stored as empty members.
  expectCrashFiles(data.path(), reports[0], {});
}

}  // namespace
