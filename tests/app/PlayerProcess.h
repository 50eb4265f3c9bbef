#pragma once
// The real program as a child process on a PlayerFolders pair, stopped the
// way a kiosk stops it: with SIGTERM. File permissions bind the child even
// when the tests run as root, so read-only folders and files are what they
// are for a user.

#include <QProcess>
#include <QString>
#include <QStringList>

class PlayerFolders;

class PlayerProcess {
 public:
  static constexpr int kTimeoutMs = 10000;

  PlayerProcess(const PlayerFolders& folders, const QStringList& arguments);
  ~PlayerProcess();
  PlayerProcess(const PlayerProcess&) = delete;
  PlayerProcess& operator=(const PlayerProcess&) = delete;

  // Before start: a variable of the program's environment.
  void setEnvironmentValue(const QString& name, const QString& value);
  // Before start: runs program (an installed copy) instead of the built one,
  // finding its program folder itself, as a technician's start does.
  void runInstalled(const QString& program);
  bool start();
  // The lock file appears after the stop signals are handled, so from then on
  // SIGTERM runs the whole exit path.
  bool waitUntilUp();
  // The instance socket answers: the sign of a running player where no lock
  // file can be made.
  bool waitUntilListening();
  // The program holds back or handles SIGTERM. Before its first instruction no
  // program can, so a signal sent earlier would test the machine's scheduler.
  bool waitUntilStopSignalsHeld();
  // Waits until the player itself runs but has not installed its handlers
  // yet (its libraries still load). False when that moment was missed.
  bool waitUntilPlayerLoads();
  bool waitForStandardError(const QString& text);
  // Waits until the main thread has used at most one clock tick (10 ms) of
  // processor time in quietMs: what the window had to do after an event (its
  // first paints) is done, or it is stuck waiting, which a stop then shows.
  // The window's own timers (the spectrum, the ticks) cost a few milliseconds
  // now and then; a thread still at work costs a tick every 10 ms.
  bool waitUntilMainThreadSettles(int quietMs);

  bool stop(int timeoutMs = kTimeoutMs);
  bool waitForExit(int timeoutMs = kTimeoutMs);
  bool exitedCleanly() const;
  bool running() const;
  // The player's process id: the launcher becomes the player (exec), so it
  // is the started process's.
  qint64 processId() const { return process_.processId(); }
  // The player's peak resident memory so far (VmHWM), in bytes; -1 when unknown.
  qint64 peakMemoryBytes() const;
  // The bytes the player's threads have read so far by any read call, from
  // page cache or disk alike (rchar); -1 when unknown.
  qint64 bytesReadSoFar() const;
  // Whether the system was asked to back part of the running program's heap
  // with huge pages.
  bool heapMarkedForHugePages() const;
  // Everything the program wrote to standard error so far.
  QString standardError();

 private:
  const PlayerFolders& folders_;
  QProcess process_;
  QByteArray standardError_;
};
