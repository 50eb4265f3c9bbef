// A week unattended, compressed: the real player headless on a venue's library (a
// 100,000-song catalogue whose paths exist, real tagged songs of 3 to 6 s with covers on
// some albums, a video and a CD+G karaoke song) with cross-fade, random play when the
// queue is dry and the queue's information bubbles on, kept busy for --minutes N: a
// remote client every few seconds lists artists and songs, searches, queues a song,
// changes the volume, asks for the cover and leaves (every tenth without closing: half
// reset, half left open as a phone that walks out of the network); now and then the video
// or the karaoke song is queued and the saved playlist is loaded. Every 10 s it samples
// the player's memory, descriptors, threads, CPU time and data folder; at the end it
// prints them, the slopes after the warm-up, checks the play counts written at exit
// against the plays the log counted, the log's errors and the time from SIGTERM to the
// exit, and draws the figures into a PNG.
//
// Radio mode and the settings dialog have no way in from outside the window (no remote
// command, no command line): the soak does not reach them.
// A plain tool: run it by hand, pinned to spare cores.
//
//   soak_bench [--minutes N] [--quiet-minutes N] [--warm-minutes N] [--songs N] [--real N]
//              [--plot file.png] [--keep] [player binary]

#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/HeadlessPlayerEnvironment.h"
#include "bench/ProcessSample.h"
#include "bench/ReadyByRemotePort.h"
#include "bench/SoakLibrary.h"
#include "bench/SoakRemoteClient.h"
#include "bench/SoakReport.h"

namespace {

constexpr int kSampleMs = 10000;
constexpr int kClientEveryMs = 3000;
constexpr int kReadyTimeoutMs = 180000;

struct Options {
  double minutes = 60;
  // After the busy minutes, minutes without clients: the player goes on playing its random picks.
  double quietMinutes = -1;
  double warmMinutes = -1;  // the slopes start here: 10 minutes, less for short runs
  bool keep = false;        // keeps the data folder and prints where it is
  qint64 songs = 100000;
  int real = 2000;
  QString plot;
  QString binary;
};

// The sum of the play counts in a usage.db.
qint64 PlayCountSum(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return 0;
  qint64 sum = 0;
  for (const QByteArray& line : file.readAll().split('\n'))
    if (line.size() > 6 && line.at(5) == '#') sum += line.left(5).toLongLong();
  return sum;
}

class Soak {
 public:
  Soak(const SoakLibrary& library, int port) : library_(library), port_(port) {}

  // One client's visit; what it saw playing counts the plays.
  void Visit() {
    ++visits_;
    SoakRemoteClient client{quint16(port_)};
    if (!client.Connected()) {
      ++failures_;
      return;
    }
    auto ask = [&](const QByteArray& request) {
      const QByteArray reply = client.Ask(request);
      if (reply.isEmpty()) {
        ++failures_;
        std::fprintf(stderr, "no reply to %s\n", request.left(60).constData());
      }
      return reply;
    };
    QRandomGenerator& random = *QRandomGenerator::global();
    ask("GetArtists;3");
    ask("GetSongs;" + library_.artists[random.bounded(int(library_.artists.size()))].toUtf8());
    ask("Search;song " + QByteArray::number(random.bounded(1000)));
    QString queued = library_.realSongs[random.bounded(int(library_.realSongs.size()))];
    if (visits_ % 40 == 0) queued = library_.video;
    if (visits_ % 40 == 20) queued = library_.karaoke;
    ask("AddToQueue;" + queued.toUtf8());
    if (visits_ % 100 == 50) {
      ask("GetPlaylists");
      ask("GetSongsInPlaylist;" + library_.playlistName.toUtf8());
      ask("PlayAllInPlaylist;" + library_.playlistName.toUtf8() +
          (visits_ % 200 == 50 ? ";InOrder" : ";Shuffle"));
    }
    ask("ChangeVolume;" + QByteArray::number(40 + random.bounded(50)));
    ask("GetQueue");
    const QByteArray now = ask("GetNowPlayingSong");
    const QByteArray playing = now.mid(now.indexOf('\n') + 1).split(';').value(3);
    if (!playing.isEmpty() && playing != lastPlaying_) ++plays_, lastPlaying_ = playing;
    ask("GetNowPlayingCover");
    if (visits_ % 20 == 10) {
      client.Reset();
    } else if (visits_ % 20 == 0) {
      abandoned_.push_back(client.Abandon());
    } else {
      client.Ask("Command;Disconnect", 2000);
    }
  }

  int Plays() const { return plays_; }
  int Visits() const { return visits_; }
  int Failures() const { return failures_; }
  ~Soak() {
    for (int fd : abandoned_) ::close(fd);
  }

 private:
  const SoakLibrary& library_;
  const int port_;
  int visits_ = 0;
  int failures_ = 0;
  int plays_ = 0;
  QByteArray lastPlaying_;
  std::vector<int> abandoned_;
};

bool ParseOptions(const QStringList& arguments, Options* options) {
  for (int i = 0; i < arguments.size(); ++i) {
    const QString& a = arguments[i];
    const bool valued = i + 1 < arguments.size();
    if (a == QLatin1String("--minutes") && valued)
      options->minutes = arguments[++i].toDouble();
    else if (a == QLatin1String("--songs") && valued)
      options->songs = arguments[++i].toLongLong();
    else if (a == QLatin1String("--real") && valued)
      options->real = std::max(10, arguments[++i].toInt());
    else if (a == QLatin1String("--quiet-minutes") && valued)
      options->quietMinutes = arguments[++i].toDouble();
    else if (a == QLatin1String("--warm-minutes") && valued)
      options->warmMinutes = arguments[++i].toDouble();
    else if (a == QLatin1String("--keep"))
      options->keep = true;
    else if (a == QLatin1String("--plot") && valued)
      options->plot = arguments[++i];
    else if (a.startsWith(QLatin1String("--")))
      return false;
    else
      options->binary = a;
  }
  if (options->quietMinutes < 0) options->quietMinutes = std::min(3.0, options->minutes / 5);
  return options->minutes > 0;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication application(argc, argv);
  Options options;
  options.binary = QDir(application.applicationDirPath()).filePath(QStringLiteral("../bin/TheQorvane"));
  options.plot = QDir::current().filePath(QStringLiteral("soak.png"));
  if (!ParseOptions(application.arguments().mid(1), &options)) {
    std::fprintf(
        stderr,
        "usage: soak_bench [--minutes N] [--quiet-minutes N] [--warm-minutes N] [--songs N] [--real N] "
        "[--plot file.png] "
        "[--keep] [binary]\n");
    return 2;
  }
  if (!QFileInfo(options.binary).isExecutable()) {
    std::fprintf(stderr, "No player at %s\n", qPrintable(options.binary));
    return 1;
  }
  QTemporaryDir work;
  work.setAutoRemove(!options.keep);
  const QString data = work.filePath(QStringLiteral("data"));
  QDir().mkpath(data);
  const int port = RemotePortForBench();
  SoakLibrary library;
  QElapsedTimer making;
  making.start();
  if (!SoakLibraryMaking::Write(data, options.songs, options.real, port, &library)) {
    std::fprintf(stderr, "could not make the library\n");
    return 1;
  }
  std::printf("library: %lld catalogue songs + %lld real + video + karaoke, made in %.1f s; data folder %s\n",
              options.songs, qlonglong(library.realSongs.size()), making.elapsed() / 1000.0,
              qPrintable(data));
  const QString music = data + QStringLiteral("/music");

  QProcess player;
  player.setProcessEnvironment(HeadlessPlayerEnvironment(data));
  player.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  player.setStandardOutputFile(QProcess::nullDevice());
  QElapsedTimer clock;
  clock.start();
  player.start(options.binary, {});
  if (!player.waitForStarted(kReadyTimeoutMs)) return 1;
  const int pid = int(player.processId());
  while (!ListeningOn(port)) {
    if (clock.elapsed() > kReadyTimeoutMs || player.state() != QProcess::Running) {
      std::fprintf(stderr, "the player never listened on port %d\n", port);
      return 1;
    }
    QThread::msleep(50);
  }
  std::printf("ready (remote port listening) after %.1f s, pid %d\n", clock.elapsed() / 1000.0, pid);

  const double warmMinutes =
      options.warmMinutes >= 0 ? options.warmMinutes : std::min(10.0, options.minutes / 6);
  std::vector<ProcessSample> samples;
  Soak soak(library, port);
  QElapsedTimer run;
  run.start();
  qint64 nextSample = 0;
  qint64 nextVisit = kClientEveryMs;
  const qint64 endMs = qint64(options.minutes * 60000);
  const qint64 quietEndMs = endMs + qint64(options.quietMinutes * 60000);
  while (player.state() == QProcess::Running) {
    const qint64 now = run.elapsed();
    if (now >= nextSample) {
      ProcessSample sample = ProcessSampling::Take(pid, data, music);
      sample.minutes = now / 60000.0;
      sample.plays = soak.Plays();
      samples.push_back(sample);
      std::fprintf(stderr, "%6.2f min rss %lld kB fds %d threads %d visits %d\n", sample.minutes,
                   sample.rssKb, sample.descriptors, sample.threads, soak.Visits());
      nextSample += kSampleMs;
      if (now >= quietEndMs) break;
    } else if (now >= nextVisit && now < endMs) {
      soak.Visit();
      nextVisit = run.elapsed() + kClientEveryMs;
    } else {
      QThread::msleep(std::max<qint64>(1, std::min(nextSample, nextVisit) - now));
    }
  }
  if (player.state() != QProcess::Running) {
    std::fprintf(stderr, "the player ended during the soak (exit %d)\n", player.exitCode());
    return 1;
  }
  const qint64 usageBefore = 0;  // the venue starts without usage.db
  QElapsedTimer stop;
  stop.start();
  ::kill(pid, SIGTERM);
  const bool ended = player.waitForFinished(60000);
  const double stopMs = double(stop.nsecsElapsed()) / 1e6;

  SoakReport::PrintTable(samples);
  std::vector<ProcessSample> busy;
  for (const ProcessSample& sample : samples)
    if (sample.minutes <= options.minutes + 1e-6) busy.push_back(sample);
  SoakReport::PrintSlopes(busy, warmMinutes);
  if (busy.size() < samples.size() && !busy.empty()) {
    const ProcessSample& from = busy.back();
    const ProcessSample& to = samples.back();
    std::printf(
        "quiet %.1f minutes (no clients, random play): CPU %.2f %% of a core, RSS %+lld kB, "
        "descriptors %+d, threads %+d\n",
        to.minutes - from.minutes,
        100.0 * (to.cpuSeconds - from.cpuSeconds) / std::max(1e-9, (to.minutes - from.minutes) * 60),
        to.rssKb - from.rssKb, to.descriptors - from.descriptors, to.threads - from.threads);
  }
  std::printf("client visits: %d, failed requests: %d, songs seen starting: %d\n", soak.Visits(),
              soak.Failures(), soak.Plays());
  std::printf("SIGTERM to exit: %.0f ms (%s), exit code %d\n", stopMs,
              ended && stopMs <= 2000 ? "within 2 s" : "SLOW", ended ? player.exitCode() : -1);

  QFile logFile(data + QStringLiteral("/log.sil"));
  const QByteArray log = logFile.open(QIODevice::ReadOnly) ? logFile.readAll() : QByteArray();
  const qint64 usagePlays = PlayCountSum(data + QStringLiteral("/usage.db")) - usageBefore;
  const qint64 loggedPlays = log.count("secondTimerTimer: Play next song - Not random");
  const bool wholeLog = log.contains("#####");
  std::printf("play counts in usage.db: %lld; plays the log counted: %lld%s -> %s\n", usagePlays, loggedPlays,
              wholeLog ? "" : " (the log's ring dropped its start: a lower bound)",
              usagePlays == loggedPlays
                  ? "equal"
                  : (wholeLog || usagePlays < loggedPlays ? "DIFFER" : "not comparable"));
  int errors = 0;
  for (const QByteArray& line : log.split('\n')) {
    // date time thread session level text: the level is padded to seven letters.
    if (!line.contains(" Error   ")) continue;
    if (++errors <= 20) std::printf("  logged error: %s\n", line.left(240).constData());
  }
  std::printf("errors logged: %d (log %lld bytes)\n", errors, qlonglong(log.size()));
  if (SoakReport::Plot(samples, warmMinutes, options.plot))
    std::printf("plot: %s\n", qPrintable(options.plot));
  return ended ? 0 : 1;
}
