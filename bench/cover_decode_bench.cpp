// Decoding a cover that declares 5500 x 5500 pixels: an embedded-size PNG and
// a JPEG, each read plainly and through the pixel cap. Prints the time and the
// resident memory the decode added. A plain timing tool: run it by hand.

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <cstdio>

#include "core/CappedImage.h"

namespace {
// Returns the number after a field of /proc/self/status, which the kernel gives in KiB: "VmRSS:
// 1234 kB" is cut to "1234 kB" and yields 1234. The field must include its colon; -1 means no file
// or no such line.
long statusKib(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(field)) return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toLong();
  }
  return -1;
}

void resetPeak() {
  QFile refs(QStringLiteral("/proc/self/clear_refs"));
  // Writing 5 sets the kernel's peak mark (VmHWM) back to the current resident size; without it, a
  // round would report the highest peak of the rounds before it.
  if (refs.open(QIODevice::WriteOnly)) refs.write("5");
}

QByteArray flatPicture(const char* format) {
  // Three bytes a pixel make 90,750,000 bytes, about 88,600 KiB decoded, while one flat colour
  // keeps the encoded file small.
  QImage image(5500, 5500, QImage::Format_RGB888);
  image.fill(QColor(40, 120, 200));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

void measure(const char* name, const QByteArray& bytes, bool capped) {
  for (int round = 0; round < 3; ++round) {
    resetPeak();
    // Taken after the reset, so that the peak minus this baseline also counts buffers the decoder
    // has already freed.
    const long before = statusKib("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device);
    const QImage image = capped ? ReadCappedImage(reader, QStringLiteral("bench")) : reader.read();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    // A failed decode gives a null image and prints 0 x 0.
    std::printf("%s, %s: %.0f ms, %ld KiB added, decoded %d x %d\n", name, capped ? "capped" : "plain", ms,
                statusKib("VmHWM:") - before, image.width(), image.height());
  }
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QByteArray png = flatPicture("png");
  const QByteArray jpeg = flatPicture("jpg");
  std::printf("PNG %lld bytes, JPEG %lld bytes, both 5500 x 5500\n", qlonglong(png.size()),
              qlonglong(jpeg.size()));
  measure("PNG", png, false);
  measure("PNG", png, true);
  measure("JPEG", jpeg, false);
  measure("JPEG", jpeg, true);
  return 0;
}
