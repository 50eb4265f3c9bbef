// A week unattended, compressed: the real player on a venue's library (a 100,000-song catalogue
// whose paths exist, real tagged songs of 3 to 6 s with covers on some albums, a video and a CD+G
// karaoke song) with cross-fade, random play when the queue is dry and the queue's information
// bubbles on, kept busy for --minutes N: a remote client every few seconds lists artists and
// songs, searches, queues a song, changes the volume, asks for the cover and leaves (every tenth
// without closing: half reset, half left open as a phone that walks out of the network); now and
// then the video or the karaoke song is queued and the saved playlist is loaded. Another client
// stays connected the whole run and counts the song starts the player pushes to it.
//
// With Xvfb and xdotool (--window, the default when both exist) the player runs on a display of
// the soak's own and the soak uses the window's keys: every few minutes radio mode plays a local
// test station (radio_test_server, built beside the soak) for a minute and then the queue takes
// over again; half-way between two spells the settings dialog is opened, turned to another page
// and closed. --no-window runs it offscreen without them.
//
// Every 10 s, and around each radio spell and settings visit, it samples the player's memory,
// descriptors, threads, CPU time and data folder; at the end it prints them, the slopes after
// the warm-up, each spell's figures, checks the play counts written at exit against the plays
// the staying client counted, the radio's and the dialog's log lines, the log's errors and the
// time from SIGTERM to the exit, and draws the figures into a PNG.
// A plain tool: run it by hand, pinned to spare cores.
//
//   soak_bench [--minutes N] [--quiet-minutes N] [--warm-minutes N] [--songs N] [--real N]
//              [--plot file.png] [--keep] [--no-window | --window] [--display :71]
//              [--radio-every minutes] [--radio-seconds N] [player binary]

#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "bench/HeadlessPlayerEnvironment.h"
#include "bench/ProcessSample.h"
#include "bench/ReadyByRemotePort.h"
#include "bench/SoakDisplay.h"
#include "bench/SoakLibrary.h"
#include "bench/SoakPausedMinute.h"
#include "bench/SoakPlayListener.h"
#include "bench/SoakProcessRunning.h"
#include "bench/SoakRemoteClient.h"
#include "bench/SoakReport.h"
#include "bench/SoakStation.h"
#include "bench/SoakWindowSpells.h"

namespace {

constexpr int kSampleMs = 10000;
constexpr int kClientEveryMs = 3000;
constexpr int kPausedSettleMs = 60000;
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
  bool window = SoakDisplay::ToolsExist();
  QString display = QStringLiteral(":71");
  double radioEveryMinutes = -1;  // 5, less in short runs
  double radioSeconds = 60;
};

// The play counts of a usage.db by path.
QHash<QByteArray, qint64> PlayCounts(const QString& path) {
  QFile file(path);
  QHash<QByteArray, qint64> counts;
  if (!file.open(QIODevice::ReadOnly)) return counts;
  for (const QByteArray& line : file.readAll().split('\n'))
    if (line.size() > 6 && line.at(5) == '#') counts[line.mid(6).trimmed()] += line.left(5).toLongLong();
  return counts;
}

qint64 PlayCountSum(const QHash<QByteArray, qint64>& counts) {
  qint64 sum = 0;
  for (qint64 count : counts) sum += count;
  return sum;
}

class Soak {
 public:
  Soak(const SoakLibrary& library, int port, SoakPlayListener& listener)
      : library_(library), port_(port), listener_(listener) {}

  // One client's visit; what it saw playing counts the plays. While radio plays the guests leave
  // the queue alone: a queued song would end the station.
  void Visit(bool queueing) {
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
    // Only a song the queue took can start as the soak's pick.
    if (queueing && ask("AddToQueue;" + queued.toUtf8()).contains("Command done")) listener_.Queued(queued);
    if (queueing && visits_ % 100 == 50) {
      ask("GetPlaylists");
      ask("GetSongsInPlaylist;" + library_.playlistName.toUtf8());
      for (const QString& song : library_.playlistSongs) listener_.Queued(song);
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
  SoakPlayListener& listener_;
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
    else if (a == QLatin1String("--window"))
      options->window = true;
    else if (a == QLatin1String("--no-window"))
      options->window = false;
    else if (a == QLatin1String("--display") && valued)
      options->display = arguments[++i];
    else if (a == QLatin1String("--radio-every") && valued)
      options->radioEveryMinutes = arguments[++i].toDouble();
    else if (a == QLatin1String("--radio-seconds") && valued)
      options->radioSeconds = std::max(15.0, arguments[++i].toDouble());
    else if (a.startsWith(QLatin1String("--")))
      return false;
    else
      options->binary = a;
  }
  if (options->quietMinutes < 0) options->quietMinutes = std::min(3.0, options->minutes / 5);
  if (options->radioEveryMinutes <= 0)
    options->radioEveryMinutes = std::clamp(options->minutes / 4, 2.0, 5.0);
  options->radioEveryMinutes = std::max(options->radioEveryMinutes, options->radioSeconds / 60 + 1);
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
        "[--keep] [--no-window | --window] [--display :71] [--radio-every minutes] [--radio-seconds N] "
        "[binary]\n");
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

  // The window's keys need a display and the radio spells a station; without either the soak
  // runs offscreen as before and says so.
  SoakDisplay display;
  SoakStation station;
  if (options.window) {
    const QString server =
        QDir(application.applicationDirPath()).filePath(QStringLiteral("radio_test_server"));
    if (!station.Start(server))
      std::printf("radio station: could not start %s\n", qPrintable(server));
    else if (!station.WriteFiles(data))
      std::printf("radio station: could not write its files\n");
    else
      std::printf("radio station: %s\n", qPrintable(station.Url()));
    const QString other =
        options.display == QLatin1String(":71") ? QStringLiteral(":72") : QStringLiteral(":71");
    if (!display.Start({options.display, other})) {
      std::printf("Xvfb did not come up on %s or %s: offscreen, without radio and settings\n",
                  qPrintable(options.display), qPrintable(other));
      options.window = false;
    }
  }

  QProcess player;
  QProcessEnvironment environment = HeadlessPlayerEnvironment(data);
  if (options.window) {
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), display.Name());
  }
  player.setProcessEnvironment(environment);
  player.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  player.setStandardOutputFile(QProcess::nullDevice());
  QElapsedTimer clock;
  clock.start();
  player.start(options.binary, {});
  if (!player.waitForStarted(kReadyTimeoutMs)) return 1;
  const int pid = int(player.processId());
  while (!ListeningOn(port)) {
    if (clock.elapsed() > kReadyTimeoutMs || !ProcessRunning(player)) {
      std::fprintf(stderr, "the player never listened on port %d\n", port);
      return 1;
    }
    QThread::msleep(50);
  }
  std::printf("ready (remote port listening) after %.1f s, pid %d, %s\n", clock.elapsed() / 1000.0, pid,
              options.window ? qPrintable(QStringLiteral("display ") + display.Name()) : "offscreen");
  SoakPlayListener listener{quint16(port)};
  if (!listener.Now().connected) std::printf("the staying client could not connect: plays are not counted\n");

  const double warmMinutes =
      options.warmMinutes >= 0 ? options.warmMinutes : std::min(10.0, options.minutes / 6);
  std::vector<ProcessSample> samples;
  Soak soak(library, port, listener);
  QElapsedTimer run;
  run.start();
  const QString stationServer =
      QDir(application.applicationDirPath()).filePath(QStringLiteral("radio_test_server"));
  // Samples into the soak's table; brings a dead station server back with its playlist rewritten.
  struct SpellHost final : SoakSpellHost {
    SpellHost(int pid, const QString& data, const QString& music, const QElapsedTimer& run,
              SoakPlayListener& listener, std::vector<ProcessSample>& samples, SoakStation& station,
              const QString& server)
        : pid(pid),
          data(data),
          music(music),
          run(run),
          listener(listener),
          samples(samples),
          station(station),
          server(server) {}
    ProcessSample Sample(const char* event) override {
      ProcessSample sample = ProcessSampling::Take(pid, data, music);
      sample.minutes = run.elapsed() / 60000.0;
      sample.plays = listener.Now().starts;
      sample.event = event;
      samples.push_back(sample);
      return sample;
    }
    bool RestartStation() override { return station.Start(server) && station.WritePlaylist(data); }
    int pid;
    const QString& data;
    const QString& music;
    const QElapsedTimer& run;
    SoakPlayListener& listener;
    std::vector<ProcessSample>& samples;
    SoakStation& station;
    const QString& server;
  } host(pid, data, music, run, listener, samples, station, stationServer);
  qint64 nextSample = 0;
  qint64 nextVisit = kClientEveryMs;
  const qint64 endMs = qint64(options.minutes * 60000);
  const qint64 quietEndMs = endMs + qint64(options.quietMinutes * 60000);
  SoakWindowSpells spells(display, station, listener, pid, qint64(options.radioEveryMinutes * 60000),
                          qint64(options.radioSeconds * 1000), endMs, host);
  if (options.window && !spells.FindMainWindow(60000)) {
    std::printf("no window of the player showed on %s within 60 s: no radio and settings\n",
                qPrintable(display.Name()));
    options.window = false;
  }
  // The idle figure before the busy hour, with the music paused.
  const SoakPausedMinute pausedBefore =
      MeasurePausedMinute(pid, quint16(port), library.longSong, listener, host, kPausedSettleMs, 60000);
  bool displayLost = false;
  while (ProcessRunning(player)) {
    const qint64 now = run.elapsed();
    if (options.window && !display.Alive() && !displayLost) {
      displayLost = true;
      std::fprintf(stderr, "%6.2f min: Xvfb ended\n", now / 60000.0);
    }
    const qint64 spellDue = options.window ? spells.NextDueMs() : quietEndMs + kSampleMs;
    if (now >= nextSample) {
      const ProcessSample sample = host.Sample("");
      std::fprintf(stderr, "%6.2f min rss %lld kB fds %d threads %d visits %d starts %d\n", sample.minutes,
                   sample.rssKb, sample.descriptors, sample.threads, soak.Visits(), sample.plays);
      // A settings visit holds the loop for a few seconds: the grid goes on rather than catching up.
      while (nextSample <= now) nextSample += kSampleMs;
      if (now >= quietEndMs && !spells.RadioOn()) break;
    } else if (now >= spellDue) {
      spells.Step(now);
    } else if (now >= nextVisit && now < endMs) {
      soak.Visit(!spells.QueueResting());
      nextVisit = run.elapsed() + kClientEveryMs;
    } else {
      QThread::msleep(std::max<qint64>(1, std::min({nextSample, nextVisit, spellDue}) - now));
    }
  }
  // The log keeps only its last minutes: a settings visit and a radio spell right before the exit
  // put their lines in it.
  SoakPausedMinute pausedAfter;
  if (ProcessRunning(player))
    pausedAfter =
        MeasurePausedMinute(pid, quint16(port), library.longSong, listener, host, kPausedSettleMs, 60000);
  bool closingPair = false;
  if (options.window && ProcessRunning(player) && display.Alive()) {
    std::fprintf(stderr, "%6.2f min: the closing settings visit and radio spell\n", run.elapsed() / 60000.0);
    spells.RunClosingPair(run, 25000);
    closingPair = true;
  }
  const bool endedEarly = !ProcessRunning(player);
  if (endedEarly)
    std::printf("THE PLAYER ENDED during the soak at minute %.2f (exit %d, %s)%s\n", run.elapsed() / 60000.0,
                player.exitCode(), player.exitStatus() == QProcess::CrashExit ? "crashed" : "normal exit",
                options.window && !display.Alive() ? "; Xvfb had ended" : "");
  const qint64 usageBefore = 0;  // the venue starts without usage.db
  QElapsedTimer stop;
  stop.start();
  if (!endedEarly) ::kill(pid, SIGTERM);
  const bool ended = player.waitForFinished(60000);
  const double stopMs = double(stop.nsecsElapsed()) / 1e6;
  // The last start may still be on its way to the staying client: it reads until the player closes.
  listener.WaitForClose(5000);
  const SoakPlayListener::Seen seen = listener.Now();

  SoakReport::PrintTable(samples);
  // The slopes and the quiet figures use the regular samples: those around the spells bunch up.
  std::vector<ProcessSample> busy, regular;
  for (const ProcessSample& sample : samples) {
    if (*sample.event) continue;
    regular.push_back(sample);
    if (sample.minutes <= options.minutes + 1e-6) busy.push_back(sample);
  }
  SoakReport::PrintSlopes(busy, warmMinutes);
  if (busy.size() < regular.size() && !busy.empty()) {
    const ProcessSample& from = busy.back();
    const ProcessSample& to = regular.back();
    std::printf(
        "quiet %.1f minutes (no clients, random play): CPU %.2f %% of a core, RSS %+lld kB, "
        "descriptors %+d, threads %+d\n",
        to.minutes - from.minutes,
        100.0 * (to.cpuSeconds - from.cpuSeconds) / std::max(1e-9, (to.minutes - from.minutes) * 60),
        to.rssKb - from.rssKb, to.descriptors - from.descriptors, to.threads - from.threads);
  }
  for (const auto& [when, paused] : {std::pair{"before", pausedBefore}, std::pair{"after", pausedAfter}}) {
    if (paused.paused)
      std::printf(
          "idle minute %s the hour (music paused, from minute %.1f): CPU %.2f %% of a core; "
          "songs started meanwhile: %d; busiest threads: %s\n",
          when, paused.minutes, paused.cpuPercent, paused.startsDuring, paused.busiest.constData());
    else
      std::printf("idle minute %s the hour: NOT MEASURED (no song to pause)\n", when);
  }
  SoakReport::PrintSpells(spells.Spells());
  std::printf(
      "client visits: %d, failed requests: %d, songs the visitors saw starting: %d; the staying client: %s, "
      "%d song starts, %d of them songs the soak queued, %d ends, %d pushes\n",
      soak.Visits(), soak.Failures(), soak.Plays(),
      seen.connected ? (seen.closed ? "connected to the exit" : "connected, not closed by the exit")
                     : "NOT CONNECTED",
      seen.starts, seen.chosenStarts, seen.endings, seen.pushes);
  if (endedEarly)
    std::printf("SIGTERM not sent: the player had ended; nothing was saved at an exit to compare\n");
  else
    std::printf("SIGTERM to exit: %.0f ms (%s), exit code %d\n", stopMs,
                ended && stopMs <= 2000 ? "within 2 s" : "SLOW", ended ? player.exitCode() : -1);

  QFile logFile(data + QStringLiteral("/log.sil"));
  const QByteArray log = logFile.open(QIODevice::ReadOnly) ? logFile.readAll() : QByteArray();
  const QHash<QByteArray, qint64> usage = PlayCounts(data + QStringLiteral("/usage.db"));
  const qint64 usagePlays = PlayCountSum(usage) - usageBefore;
  const qint64 loggedPlays = log.count("secondTimerTimer: Play next song - Not random");
  const bool wholeLog = log.contains("#####");
  std::printf("play counts in usage.db: %lld; plays the log counted: %lld%s -> %s\n", usagePlays, loggedPlays,
              wholeLog ? "" : " (the log's ring dropped its start: a lower bound)",
              usagePlays == loggedPlays
                  ? "equal"
                  : (wholeLog || usagePlays < loggedPlays ? "DIFFER" : "not comparable"));
  // The whole run's check: the queued songs the staying client saw start against usage.db.
  std::printf("play counts in usage.db: %lld; queued songs the staying client saw start: %d -> %s\n",
              usagePlays, seen.chosenStarts,
              !seen.connected || endedEarly ? "not comparable"
                                            : (usagePlays == seen.chosenStarts ? "equal" : "DIFFER"));
  {
    // Where they differ, by the songs' lengths: a song shorter than the cross-fade's overlap starts
    // and is cut at the next tick without a count.
    const QHash<QByteArray, int> chosen = listener.ChosenByPath();
    QSet<QByteArray> paths(usage.keyBegin(), usage.keyEnd());
    for (auto it = chosen.begin(); it != chosen.end(); ++it) paths.insert(it.key());
    std::map<int, std::pair<qint64, qint64>> byLength;  // seconds: seen more, counted more
    int shown = 0;
    for (const QByteArray& path : paths) {
      const qint64 difference = chosen.value(path) - usage.value(path);
      if (difference == 0) continue;
      const int seconds = library.seconds.value(QString::fromUtf8(path), -1);
      (difference > 0 ? byLength[seconds].first : byLength[seconds].second) += std::abs(difference);
      if (++shown <= 5)
        std::printf("  usage.db %lld, seen %d (%d s): %s\n", usage.value(path), chosen.value(path), seconds,
                    path.constData());
    }
    for (const auto& [seconds, counts] : byLength)
      std::printf("  songs of %d s: %lld starts seen without a count, %lld counts without a start seen\n",
                  seconds, counts.first, counts.second);
  }
  if (!spells.Spells().empty() || options.window) {
    const char* lines[] = {"PlayRadioNode: ",           "Creating radio thread",
                           "PlayRadio: stream created", "Radio: the station's stream ended",
                           "Settings: Showing page",    "Closing settings",
                           ": FormCloseQuery done"};
    std::printf("radio and settings lines in the log%s:", wholeLog ? "" : " (its last part only)");
    bool all = true;
    for (const char* line : lines) {
      const qlonglong count = log.count(line);
      std::printf(" \"%s\" %lld;", line, count);
      // Every line but the stream's end comes at least once from the closing pair.
      if (count == 0 && QByteArray(line) != "Radio: the station's stream ended") all = false;
    }
    std::printf("\n");
    if (closingPair)
      std::printf("the closing settings visit and radio spell left their lines in the log: %s\n",
                  all ? "yes" : "NO");
  }
  int errors = 0, openerErrors = 0;
  for (const QByteArray& line : log.split('\n')) {
    // date time thread session level text: the level is padded to seven letters.
    if (!line.contains(" Error   ")) continue;
    // The station is a local playlist: the URL and WMA openers fail before the file opener follows it.
    if (line.contains("Error starting radio: URL") || line.contains("Error starting radio: WMA")) {
      ++openerErrors;
      continue;
    }
    if (++errors <= 20) std::printf("  logged error: %s\n", line.left(240).constData());
  }
  std::printf(
      "errors logged: %d, besides %d of the radio's openers that do not read a playlist (log %lld bytes)\n",
      errors, openerErrors, qlonglong(log.size()));
  if (SoakReport::Plot(samples, warmMinutes, options.plot))
    std::printf("plot: %s\n", qPrintable(options.plot));
  return ended ? 0 : 1;
}
