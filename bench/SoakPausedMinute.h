#pragma once
// The soak's idle figure: with random play on, the player is never idle by
// itself, so a venue's quiet spell is the music paused. The soak queues a long
// song, pauses it through the remote "PauseSong" once it plays, lets the
// player settle, takes the player's CPU over a minute, resumes the song and
// skips it.

#include <QByteArray>
#include <QElapsedTimer>
#include <QThread>
#include <cstdio>

#include "bench/SoakPlayListener.h"
#include "bench/SoakRemoteClient.h"
#include "bench/SoakSpellHost.h"
#include "bench/SoakThreadTimes.h"

struct SoakPausedMinute {
  bool paused = false;     // a song was playing and the pause was taken
  double cpuPercent = -1;  // of one core, over the measured span
  double minutes = 0;      // when the measuring began
  QByteArray busiest;      // the threads that used the most of it
  int startsDuring = 0;    // songs the staying client saw start meanwhile: 0 when the pause held
};

// Queues the long song, pauses it once it plays, and skips it after the minute.
inline SoakPausedMinute MeasurePausedMinute(int pid, quint16 port, const QString& longSong,
                                            SoakPlayListener& listener, SoakSpellHost& host, int settleMs,
                                            int measureMs) {
  SoakPausedMinute result;
  SoakRemoteClient client{port};
  if (!client.Connected()) {
    std::fprintf(stderr, "paused minute: could not connect\n");
    return result;
  }
  const QByteArray path = longSong.toUtf8();
  if (client.Ask("AddToQueue;" + path, 5000).contains("Command done")) listener.Queued(longSong);
  // A pause with no song playing would be taken as a resume: wait for the long song.
  QElapsedTimer waiting;
  waiting.start();
  QByteArray now;
  while (waiting.elapsed() < 60000) {
    now = client.Ask("GetNowPlayingSong", 5000);
    if (now.contains(path)) break;
    QThread::msleep(200);
  }
  if (!now.contains(path)) {
    std::fprintf(stderr, "paused minute: the long song did not start within 60 s\n");
    return result;
  }
  QThread::msleep(2000);
  const QByteArray reply = client.Ask("Command;PauseSong", 5000);
  if (reply.isEmpty()) {
    std::fprintf(stderr, "paused minute: playing %s; the pause was answered: %s\n", now.left(200).constData(),
                 reply.left(200).constData());
    return result;
  }
  result.paused = true;
  QThread::msleep(settleMs);
  const SoakThreadTimes::Reading threadsFrom = SoakThreadTimes::Read(pid);
  const ProcessSample from = host.Sample("paused");
  std::fprintf(stderr, "%6.2f min: the music paused, measuring a minute\n", from.minutes);
  QThread::msleep(measureMs);
  const ProcessSample to = host.Sample("paused");
  result.busiest = SoakThreadTimes::Busiest(threadsFrom, SoakThreadTimes::Read(pid), measureMs / 1000.0, 4);
  result.minutes = from.minutes;
  result.startsDuring = to.plays - from.plays;
  result.cpuPercent =
      100.0 * (to.cpuSeconds - from.cpuSeconds) / std::max(1e-9, (to.minutes - from.minutes) * 60);
  client.Ask("Command;PauseSong", 5000);
  client.Ask("Command;PlayNextSong", 5000);
  client.Ask("Command;Disconnect", 2000);
  return result;
}
