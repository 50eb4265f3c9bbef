/*
 * Starts the player as a child process and watches it from outside through /proc, its lock file,
 * its local socket and its standard error. The constructor sets up the QProcess, the setters
 * change it before start(), and the waits then poll until their condition holds or kTimeoutMs has
 * passed. The /proc readers look the process up by its id, so they give real answers only while it
 * runs. PlayerFolders is held by reference and must outlive this object.
 */
#include "tests/app/PlayerProcess.h"

#include <linux/capability.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTest>
#include <cctype>
#include <csignal>

#include "app/SingleInstance.h"
#include "tests/app/PlayerFolders.h"

namespace {

// Root passes every permission check through these capabilities; without
// them in the bounding set, the program run next has them neither.
void dropFileAccessOverride() {
  // Without root there is normally no such override to lose, nor the right to change the bounding
  // set.
  if (::geteuid() != 0) return;
  ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
  ::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
}

// Bit of SIGTERM in the signal masks of /proc/<pid>/status.
constexpr quint64 kSigtermBit = quint64(1) << (SIGTERM - 1);

// Whether SIGTERM is in the mask of /proc/<pid>/status that a line starts with.
bool sigtermIn(qint64 pid, const QByteArray& mask) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  // A process that is gone counts as not having the signal in its mask.
  if (!status.open(QIODevice::ReadOnly)) return false;
  for (const QByteArray& line : status.readAll().split('\n')) {
    // The mask is hexadecimal, with signal n at bit n - 1. SIGTERM is 15, so a mask of 4002 gives
    // 0x4002 & 0x4000, which is not zero.
    if (line.startsWith(mask)) return line.mid(mask.size()).trimmed().toULongLong(nullptr, 16) & kSigtermBit;
  }
  return false;
}

// Either is enough: a blocked SIGTERM stays pending and a caught one runs a handler, so neither
// ends the process by the default action.
bool holdsSigterm(qint64 pid) { return sigtermIn(pid, "SigBlk:") || sigtermIn(pid, "SigCgt:"); }

}  // namespace

PlayerProcess::PlayerProcess(const PlayerFolders& folders, const QStringList& arguments) : folders_(folders) {
  // The given environment replaces the inherited one as a whole, so it starts as a copy of this
  // process's own.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  environment.insert(QStringLiteral("QORVANE_AUDIO"), QStringLiteral("null"));
  environment.insert(QStringLiteral("QORVANE_APP_DIR"), folders.appDir());
  environment.insert(QStringLiteral("QORVANE_DATA_DIR"), folders.dataDir());
  process_.setProcessEnvironment(environment);
  process_.setProgram(QStringLiteral(QORVANE_BINARY));
  process_.setArguments(arguments);
  // Standard output goes straight to the test's own; standard error stays captured for
  // standardError().
  process_.setProcessChannelMode(QProcess::ForwardedOutputChannel);
  // Runs in the child between fork and exec, so the test process keeps its own capabilities.
  process_.setChildProcessModifier(dropFileAccessOverride);
}

PlayerProcess::~PlayerProcess() {
  // A test that ended early leaves no player behind: SIGKILL cannot be held back, and the wait
  // reaps the child.
  if (process_.state() != QProcess::NotRunning) {
    process_.kill();
    process_.waitForFinished(kTimeoutMs);
  }
}

bool PlayerProcess::start() {
  process_.start();
  return process_.waitForStarted(kTimeoutMs);
}

bool PlayerProcess::waitUntilUp() {
  // Only the file's existence is checked, so the data folder must not hold a lock file before the
  // start.
  return QTest::qWaitFor(
      [this] { return QFileInfo::exists(folders_.data(QStringLiteral("TheQorvane.lock"))); }, kTimeoutMs);
}

bool PlayerProcess::waitUntilListening() {
  const QString name = SingleInstance::ServerName(folders_.dataDir());
  return QTest::qWaitFor(
      [&name] {
        // Each try uses a new socket and gives up after 100 ms, so a server that comes up late is
        // still found by a later try.
        QLocalSocket socket;
        socket.connectToServer(name);
        const bool answers = socket.waitForConnected(100);
        socket.abort();
        return answers;
      },
      kTimeoutMs);
}

void PlayerProcess::setEnvironmentValue(const QString& name, const QString& value) {
  QProcessEnvironment environment = process_.processEnvironment();
  environment.insert(name, value);
  process_.setProcessEnvironment(environment);
}

void PlayerProcess::runInstalled(const QString& program) {
  QProcessEnvironment environment = process_.processEnvironment();
  // QORVANE_DATA_DIR stays set, so the installed copy still works on the test's data folder.
  environment.remove(QStringLiteral("QORVANE_APP_DIR"));
  process_.setProcessEnvironment(environment);
  process_.setProgram(program);
}

bool PlayerProcess::heapMarkedForHugePages() const {
  QFile maps(QStringLiteral("/proc/%1/smaps").arg(process_.processId()));
  if (!maps.open(QIODevice::ReadOnly)) return false;
  bool inHeap = false;
  for (const QByteArray& line : maps.readAll().split('\n')) {
    // A mapping's first line ends in its name; its flags come last.
    if (!line.isEmpty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.contains('-'))
      inHeap = line.endsWith("[heap]");
    // "hg" is the kernel's flag for a mapping advised to use huge pages. Splitting at blanks
    // compares whole flags, and inHeap still tells of the mapping these flags belong to.
    if (inHeap && line.startsWith("VmFlags:") && line.split(' ').contains("hg")) return true;
  }
  return false;
}

bool PlayerProcess::waitUntilStopSignalsHeld() {
  const qint64 pid = process_.processId();
  return QTest::qWaitFor([pid] { return holdsSigterm(pid); }, kTimeoutMs);
}

bool PlayerProcess::waitUntilPlayerLoads() {
  const qint64 pid = process_.processId();
  const QString exe = QStringLiteral("/proc/%1/exe").arg(pid);
  QDeadlineTimer deadline(kTimeoutMs);
  // A tight loop: the moment lasts only as long as the libraries load.
  while (!deadline.hasExpired()) {
    // A caught SIGTERM means the handlers are in and the moment has passed. Blocking is not asked
    // about, because a blocked mask survives exec and would not tell the launcher from the player.
    if (sigtermIn(pid, "SigCgt:")) return false;
    if (QFileInfo(exe).symLinkTarget().endsWith(QStringLiteral("/TheQorvanePlayer"))) return true;
  }
  return false;
}

bool PlayerProcess::waitForStandardError(const QString& text) {
  // Searches all the text gathered so far, so a text that arrives in two pieces is still found.
  return QTest::qWaitFor([this, &text] { return standardError().contains(text); }, kTimeoutMs);
}

namespace {

// The processor time the thread has used, in clock ticks; -1 when it is gone.
qint64 threadTicks(qint64 processId) {
  // The main thread's id equals the process id, hence the same number twice.
  QFile stat(QStringLiteral("/proc/%1/task/%1/stat").arg(processId));
  if (!stat.open(QIODevice::ReadOnly)) return -1;
  const QByteArray line = stat.readAll();
  // The name in parentheses may hold blanks; the fields after it are plain.
  const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
  // utime and stime are the 14th and 15th fields, the 12th and 13th after the name.
  return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : -1;
}

}  // namespace

bool PlayerProcess::waitUntilMainThreadSettles(int quietMs) {
  QDeadlineTimer deadline(kTimeoutMs);
  qint64 last = threadTicks(process_.processId());
  while (last >= 0 && !deadline.hasExpired()) {
    QTest::qWait(quietMs);
    const qint64 now = threadTicks(process_.processId());
    // With readings of 120 and then 125 the wait goes on from 125; a next reading of 126 ends it.
    // A thread that is gone reads -1, which ends the loop with false.
    if (now >= 0 && now - last <= 1) return true;
    last = now;
  }
  return false;
}

bool PlayerProcess::stop(int timeoutMs) {
  process_.terminate();
  return waitForExit(timeoutMs);
}

bool PlayerProcess::waitForExit(int timeoutMs) { return process_.waitForFinished(timeoutMs); }

bool PlayerProcess::exitedCleanly() const {
  // The exit code means something only after a normal exit, so death by a signal is ruled out
  // first.
  return process_.state() == QProcess::NotRunning && process_.exitStatus() == QProcess::NormalExit &&
         process_.exitCode() == 0;
}

bool PlayerProcess::running() const { return process_.state() == QProcess::Running; }

qint64 PlayerProcess::peakMemoryBytes() const {
  QFile status(QStringLiteral("/proc/%1/status").arg(process_.processId()));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  // The kernel's kB are 1024 bytes: 123456 kB gives 126418944.
  for (const QByteArray& line : status.readAll().split('\n')) {
    // "VmHWM:     123456 kB"
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
  }
  return -1;
}

qint64 PlayerProcess::bytesReadSoFar() const {
  QFile io(QStringLiteral("/proc/%1/io").arg(process_.processId()));
  if (!io.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : io.readAll().split('\n')) {
    // "rchar: 123456"
    if (line.startsWith("rchar:")) return line.mid(6).trimmed().toLongLong();
  }
  return -1;
}

QString PlayerProcess::standardError() {
  // The raw bytes are kept and decoded anew at each call, so a character split between two reads
  // comes out whole once its rest has arrived.
  standardError_ += process_.readAllStandardError();
  return QString::fromUtf8(standardError_);
}
