#pragma once
// What the soak does through the player's window, with the window's own keys: a radio spell every
// few minutes (Alt+R turns radio mode on and it plays the station the settings remember, Alt+R
// again a minute later and the queue takes over) and, half-way between two spells, the settings
// dialog (Ctrl+S, Ctrl+Tab to another page, Escape). Around each it samples the process, so the
// table shows descriptors and threads coming back. Each step is short and has a deadline: a lost
// key, a dead display or a dead station is written down and the soak goes on.

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QThread>
#include <cstdio>
#include <vector>

#include "bench/ProcessSample.h"
#include "bench/SoakDisplay.h"
#include "bench/SoakPlayListener.h"
#include "bench/SoakSpellHost.h"
#include "bench/SoakStation.h"

class SoakWindowSpells {
 public:
  struct Spell {
    bool radio = true;  // else the settings dialog
    double minute = 0;
    ProcessSample before, during, after;
    bool hasDuring = false, hasAfter = false;
    bool keysDelivered = true;
    int stationConnections = 0;           // radio: the player's connections to the station late in the spell
    bool songStartedDuring = false;       // radio: a song ended the station early
    bool queueTookOver = false;           // radio: a song started after the radio went off
    bool opened = false, closed = false;  // settings: its window came and went
    QString note;
  };
  SoakWindowSpells(SoakDisplay& display, SoakStation& station, SoakPlayListener& listener, int pid,
                   qint64 periodMs, qint64 radioMs, qint64 endMs, SoakSpellHost& host)
      : display_(display),
        station_(station),
        listener_(listener),
        pid_(pid),
        periodMs_(periodMs),
        radioMs_(radioMs),
        endMs_(endMs),
        host_(host),
        nextRadioMs_(periodMs),
        nextSettingsMs_(periodMs / 2) {}

  // The main window: the largest of the player's visible windows, once it shows (deadline).
  bool FindMainWindow(int deadlineMs) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < deadlineMs && display_.Alive()) {
      const QStringList windows = display_.Windows(pid_);
      const bool last = clock.elapsed() + 1000 > deadlineMs;
      if (!windows.isEmpty()) {
        bool ok = false;
        qint64 largest = -1;
        for (const QString& window : windows) {
          const QList<QByteArray> size =
              display_
                  .Tool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window}, 5000, &ok)
                  .split('\n');
          qint64 w = 0, h = 0;
          for (const QByteArray& line : size) {
            if (line.startsWith("WIDTH=")) w = line.mid(6).toLongLong();
            if (line.startsWith("HEIGHT=")) h = line.mid(7).toLongLong();
          }
          if (w * h > largest) largest = w * h, mainWindow_ = window;
        }
        // A dialog may show before the window itself: the window fills most of the screen.
        if (largest < 1000 * 600 && !last) {
          QThread::msleep(500);
          continue;
        }
        std::printf("main window %s \"%s\" on display %s\n", qPrintable(mainWindow_),
                    qPrintable(display_.WindowName(mainWindow_)), qPrintable(display_.Name()));
        return true;
      }
      QThread::msleep(500);
    }
    return false;
  }

  bool RadioOn() const { return radioOn_; }
  // Whether the soak should leave the queue alone now: radio plays, or the queue is taking over.
  bool QueueResting() const { return radioOn_; }
  const std::vector<Spell>& Spells() const { return spells_; }

  qint64 NextDueMs() const {
    if (radioOn_) return !duringTaken_ ? offMs_ - kDuringBeforeOffMs : offMs_;
    if (afterOffPending_) return offMs_ + kAfterMs;
    return std::min(nextRadioMs_, nextSettingsMs_);
  }

  // After the run, right before the exit: one settings visit and one short radio spell, so the
  // log's last minutes (all it keeps) hold their lines. Returns when the spell is over.
  void RunClosingPair(const QElapsedTimer& run, qint64 radioMs) {
    Settings(run.elapsed());
    RadioStart(run.elapsed(), radioMs);
    QElapsedTimer deadline;
    deadline.start();
    while ((radioOn_ || afterOffPending_) && deadline.elapsed() < radioMs + 60000) {
      const qint64 now = run.elapsed();
      if (now >= NextDueMs())
        Step(now);
      else
        QThread::msleep(std::max<qint64>(1, std::min<qint64>(200, NextDueMs() - now)));
    }
  }

  // Does the step that is due at now, if any.
  void Step(qint64 now) {
    if (now < NextDueMs()) return;
    if (radioOn_) {
      if (!duringTaken_) {
        Spell& spell = spells_.back();
        spell.during = host_.Sample("radio late");
        spell.hasDuring = true;
        spell.stationConnections = station_.PlayerConnections();
        // The key's next-song command may start the queue's next song before the station plays.
        spell.songStartedDuring = listener_.Now().lastStartMs > onListenerMs_ + kSettleMs;
        duringTaken_ = true;
        return;
      }
      Spell& spell = spells_.back();
      spell.keysDelivered = Press(mainWindow_, QStringLiteral("alt+r")) && spell.keysDelivered;
      radioOn_ = false;
      afterOffPending_ = true;
      offListenerMs_ = listener_.ClockMs();
      return;
    }
    if (afterOffPending_) {
      // Up to 20 s for the queue to start a song, then the sample after.
      Spell& spell = spells_.back();
      QElapsedTimer waited;
      waited.start();
      while (!(spell.queueTookOver = listener_.Now().lastStartMs > offListenerMs_) &&
             waited.elapsed() < 20000)
        QThread::msleep(200);
      spell.after = host_.Sample("radio after");
      spell.hasAfter = true;
      afterOffPending_ = false;
      Report(spell);
      return;
    }
    if (nextRadioMs_ <= nextSettingsMs_) {
      nextRadioMs_ += periodMs_;
      if (now + radioMs_ + kAfterMs + 20000 > endMs_) return;
      RadioStart(now);
    } else {
      nextSettingsMs_ += periodMs_;
      if (now + 30000 > endMs_) return;
      Settings(now);
    }
  }

 private:
  static constexpr qint64 kDuringBeforeOffMs = 8000;
  static constexpr qint64 kAfterMs = 5000;
  static constexpr qint64 kSettleMs = 5000;

  bool Press(const QString& window, const QString& keys) {
    if (!display_.Alive()) return false;
    return display_.Press(window, keys);
  }

  void RadioStart(qint64 now, qint64 radioMs = -1) {
    Spell spell;
    spell.radio = true;
    spell.minute = now / 60000.0;
    if (!station_.Alive()) {
      spell.note += QStringLiteral("station server down");
      spell.note += host_.RestartStation() ? QStringLiteral(", restarted; ") : QStringLiteral("; ");
    }
    spell.before = host_.Sample("radio before");
    onListenerMs_ = listener_.ClockMs();
    spell.keysDelivered = Press(mainWindow_, QStringLiteral("alt+r"));
    if (!spell.keysDelivered) spell.note += QStringLiteral("key not delivered; ");
    spells_.push_back(spell);
    radioOn_ = true;
    duringTaken_ = false;
    offMs_ = now + (radioMs > 0 ? radioMs : radioMs_);
  }

  void Settings(qint64 now) {
    Spell spell;
    spell.radio = false;
    spell.minute = now / 60000.0;
    spell.before = host_.Sample("settings before");
    const QStringList before = display_.Windows(pid_);
    spell.keysDelivered = Press(mainWindow_, QStringLiteral("ctrl+s"));
    QString dialog;
    QElapsedTimer clock;
    clock.start();
    while (dialog.isEmpty() && clock.elapsed() < 10000 && display_.Alive()) {
      for (const QString& window : display_.Windows(pid_))
        if (!before.contains(window)) dialog = window;
      if (dialog.isEmpty()) QThread::msleep(250);
    }
    spell.opened = !dialog.isEmpty();
    if (spell.opened) {
      QThread::msleep(1000);
      spell.keysDelivered = Press(dialog, QStringLiteral("ctrl+Tab")) && spell.keysDelivered;
      QThread::msleep(1000);
      spell.during = host_.Sample("settings open");
      spell.hasDuring = true;
      spell.keysDelivered = Press(dialog, QStringLiteral("Escape")) && spell.keysDelivered;
      clock.restart();
      while (!spell.closed && clock.elapsed() < 10000 && display_.Alive()) {
        spell.closed = !display_.Windows(pid_).contains(dialog);
        if (!spell.closed) QThread::msleep(250);
      }
      if (!spell.closed) {
        // A lost Escape: once more, so the next visit finds the window as it should be.
        Press(dialog, QStringLiteral("Escape"));
        spell.note += QStringLiteral("Escape lost; ");
      }
    } else {
      spell.note += QStringLiteral("no dialog within 10 s; ");
    }
    QThread::msleep(kAfterMs);
    spell.after = host_.Sample("settings after");
    spell.hasAfter = true;
    spells_.push_back(spell);
    Report(spell);
  }

  static void Report(const Spell& spell) {
    if (spell.radio)
      std::fprintf(stderr,
                   "%6.2f min radio spell: keys %s, station connections late %d, song during %s, queue "
                   "after %s; fds %d/%d/%d threads %d/%d/%d %s\n",
                   spell.minute, spell.keysDelivered ? "ok" : "LOST", spell.stationConnections,
                   spell.songStartedDuring ? "YES" : "no", spell.queueTookOver ? "yes" : "NO",
                   spell.before.descriptors, spell.during.descriptors, spell.after.descriptors,
                   spell.before.threads, spell.during.threads, spell.after.threads, qPrintable(spell.note));
    else
      std::fprintf(stderr,
                   "%6.2f min settings: opened %s closed %s keys %s; fds %d/%d/%d threads %d/%d/%d %s\n",
                   spell.minute, spell.opened ? "yes" : "NO", spell.closed ? "yes" : "NO",
                   spell.keysDelivered ? "ok" : "LOST", spell.before.descriptors, spell.during.descriptors,
                   spell.after.descriptors, spell.before.threads, spell.during.threads, spell.after.threads,
                   qPrintable(spell.note));
  }

  SoakDisplay& display_;
  SoakStation& station_;
  SoakPlayListener& listener_;
  const int pid_;
  const qint64 periodMs_;
  const qint64 radioMs_;
  const qint64 endMs_;
  SoakSpellHost& host_;
  QString mainWindow_;
  std::vector<Spell> spells_;
  qint64 nextRadioMs_;
  qint64 nextSettingsMs_;
  bool radioOn_ = false;
  bool duringTaken_ = false;
  bool afterOffPending_ = false;
  qint64 offMs_ = 0;
  qint64 onListenerMs_ = 0;
  qint64 offListenerMs_ = 0;
};
