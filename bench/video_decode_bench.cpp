// Decoding and scaling speed of the video player: a generated 10-second 1920 x 1080, 25 fps
// MPEG-4 file (a moving pattern, so every picture costs real work) decoded picture by picture and
// scaled with libswscale, on one core (the process is pinned to one CPU). Real time allows 40 ms a
// picture at 25 fps.
//
// Usage: video_decode_bench [seconds, default 10]

#include <sched.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

#include "platform/video/VideoDecoder.h"
#include "tests/platform/video/support/VideoFixtures.h"

namespace {

double cpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return now.tv_sec + now.tv_nsec / 1e9;
}

// Decodes every picture scaled to `size`; returns CPU milliseconds per picture.
double decodeAll(const QString& path, QSize size, int* pictures) {
  VideoDecoder decoder;
  QString error;
  if (!decoder.open(path, &error)) {
    std::fprintf(stderr, "cannot open: %s\n", qPrintable(error));
    return -1.0;
  }
  *pictures = 0;
  const double start = cpuSeconds();
  VideoDecoder::Picture picture;
  while (!decoder.videoFinished()) {
    if (decoder.nextPicture(size, -1.0, &picture))
      ++*pictures;
    else if (!decoder.fileEnded())
      decoder.readPacket();
  }
  return *pictures > 0 ? (cpuSeconds() - start) * 1000.0 / *pictures : -1.0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(0, &one);
  sched_setaffinity(0, sizeof one, &one);

  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  QTemporaryDir dir;
  VideoFixtures::Video video;
  video.width = 1920;
  video.height = 1080;
  video.framesPerSecond = 25;
  video.movingPattern = true;
  video.toneFrequency = 0.0;
  video.colours.assign(size_t(seconds * 2), Qt::black);
  video.secondsPerColour = 0.5;
  std::printf("Encoding %.0f s of 1920 x 1080 at 25 fps...\n", seconds);
  const QString path = VideoFixtures::write(dir.path(), QStringLiteral("bench.mkv"), video);
  if (path.isEmpty()) return 1;

  const struct {
    const char* name;
    QSize size;
  } targets[] = {{"own size 1920 x 1080", {1920, 1080}},
                 {"video panel 538 x 303", {538, 303}},
                 {"full screen 1280 x 720", {1280, 720}}};
  for (const auto& target : targets) {
    int pictures = 0;
    const double perPicture = decodeAll(path, target.size, &pictures);
    std::printf("decode + scale to %-24s %4d pictures  %6.2f ms a picture (one core)\n", target.name,
                pictures, perPicture);
  }
  return 0;
}
