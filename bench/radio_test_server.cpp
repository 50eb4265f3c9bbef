// A stand-in internet radio station on 127.0.0.1 for checking the running player by hand (never
// installed): a generated MP3 tone served at real-time pace with ICY titles that change every five
// seconds, a .pls naming it, a station that stalls after three seconds, one that answers with
// garbage and one that never answers. Prints its base address and serves until it is stopped.
//
// Usage: radio_test_server [port file, where the base address is also written]

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "tests/platform/audio/support/AudioFixtures.h"
#include "tests/support/TinyHttpServer.h"

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QTemporaryDir folder;
  AudioFixtures::Tone tone;
  tone.seconds = 600.0;
  QFile file(AudioFixtures::writeTone(folder.path(), "station", AudioFixtures::Format::Mp3, tone));
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "radio_test_server: no MP3 encoder\n");
    return 1;
  }
  const QByteArray sound = file.readAll();
  constexpr int kBytesPerSecond = 16000;

  TinyHttpServer server;
  TinyHttpServer::Resource station;
  station.body = sound;
  station.bytesPerSecond = kBytesPerSecond;
  station.burstBytes = 2 * kBytesPerSecond;
  station.metaInterval = kBytesPerSecond;
  for (int song = 1; song <= 100; ++song)
    for (int second = 0; second < 5; ++second)
      station.titles << "Test Band " + QByteArray::number(song) + " - Song " + QByteArray::number(song);
  server.add("/station.mp3", station);
  TinyHttpServer::Resource playlist;
  playlist.contentType = "audio/x-scpls";
  playlist.body = "[playlist]\nNumberOfEntries=1\nFile1=" + server.url("/station.mp3").toUtf8() + "\n";
  server.add("/station.pls", playlist);
  TinyHttpServer::Resource stalling = station;
  stalling.metaInterval = 0;
  stalling.stallAfterBytes = 3 * kBytesPerSecond;
  server.add("/stalling.mp3", stalling);
  TinyHttpServer::Resource garbage;
  garbage.garbageBytes = 4096;
  server.add("/garbage.mp3", garbage);
  TinyHttpServer::Resource silent;
  silent.neverAnswer = true;
  server.add("/silent.mp3", silent);

  const QByteArray base = server.url("").toUtf8();
  std::printf("%s\n", base.constData());
  std::fflush(stdout);
  if (argc > 1) {
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (out.open(QIODevice::WriteOnly)) out.write(base + "\n");
  }
  return application.exec();
}
