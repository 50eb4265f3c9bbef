// Ripping one 4-minute track of a disc image to MP3 through the ripper window, its timer's
// ticks run back to back, against reading the same track and encoding its PCM with no window
// in the same run. Prints both as multiples of real time and the rip's cost over the bare pair.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "network/ripper/RipProcess.h"
#include "network/ripper/RipperPartner.h"
#include "network/ripper/TMultibleEntriesForm.h"
#include "network/ripper/TRipperForm.h"
#include "platform/cd/CdDrives.h"
#include "platform/process/Mp3Encoder.h"
#include "tests/cd/CueImage.h"

namespace {

// Length of the generated track and also the basis of the real-time multiples: a run of 6000 ms
// gives 240 * 1000.0 / 6000 = 40.0 x.
constexpr int kTrackSeconds = 240;
// With an odd count the median is one measured round: 3 / 2 = 1, the middle of the sorted three.
constexpr int kRounds = 3;

// The library side is not measured: songs are dropped.
class NoLibrary : public RipperPartner {
 public:
  explicit NoLibrary(QString root) : root_(std::move(root)) {}
  QStringList RootPaths() override { return {root_}; }
  QStringList RootNames() override { return {QStringLiteral("Music")}; }
  void InsertSong(const TSongPtr&) override {}
  bool RemoveSong(const TSongPtr&) override { return true; }
  void ExportLibrary() override {}
  void SortLibrary() override {}
  void SelectSong(const TSongPtr&) override {}
  bool PreviewSwitchOn() override { return false; }
  int PreviewDevice() override { return 1; }
  int PlaybackDevice() override { return 1; }
  void FindCover(const QString&, const QString&) override {}
  QImage FoundCover() override { return {}; }

 private:
  QString root_;
};

// Takes its own copy, so sorting leaves the caller's rounds in order. The list must not be empty.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Returns the milliseconds from the click on the rip button until the last tick. Closing the door,
// checking the disc and filling in the names come before the clock starts and are not counted.
double ripThroughWindow(TRipperForm& form, CdDrives& drives) {
  drives.Door(0, CdDoorAction::Close);
  form.CheckDisc();
  // Needs the disc check above to have listed the track: item(0) is null on an empty list.
  form.findChild<QListWidget*>(QStringLiteral("tracksListBox"))->item(0)->setText(QStringLiteral("01. Long"));
  form.findChild<QLineEdit*>(QStringLiteral("Artist"))->setText(QStringLiteral("Artist"));
  form.findChild<QLineEdit*>(QStringLiteral("Album"))->setText(QStringLiteral("Album"));
  QElapsedTimer clock;
  clock.start();
  // The click only begins the rip; the loop below carries it on by calling the tick itself, with
  // no wait between ticks, until no rip runs and the current track is negative.
  form.RipButtonClick();
  while (form.Rip().IsRipping() || form.Rip().CurrentTrack() >= 0) form.Rip().RipTimerTimer();
  return clock.nsecsElapsed() / 1e6;
}

// The yardstick: the same track read and encoded in one plain loop. Returns milliseconds, or -1
// when the track cannot be opened or the encoder does not start.
double readAndEncode(CdDrives& drives, const QString& path) {
  // The rip ejected the disc.
  drives.Door(0, CdDoorAction::Close);
  QElapsedTimer clock;
  clock.start();
  CdReadError error = CdReadError::None;
  std::unique_ptr<CdTrackReader> reader = drives.OpenTrack(0, 1, error);
  if (!reader) return -1;
  Mp3Encoder encoder;
  Mp3Encoder::Tags tags{QStringLiteral("01. Long"), QStringLiteral("Artist"), QStringLiteral("Album"), QString(),
                        QString(), QStringLiteral("1")};
  // The 160 is repeated as plain text in the summary line main prints, so the two must change
  // together.
  if (!encoder.Start(Mp3Encoder::Arguments(160, tags, path), reader->Length(), 0)) return -1;
  QByteArray block(CdTrackReader::kMaxReadBytes, Qt::Uninitialized);
  // A read may fill only part of the block, so just the bytes it returned go to the encoder; zero
  // or less ends the loop.
  for (int bytes; (bytes = reader->Read(block.data(), int(block.size()))) > 0;) encoder.Write(block.left(bytes));
  encoder.Stop();
  return clock.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  // Must be set before the QApplication is constructed, which picks its platform then.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir folder;
  qputenv("QORVANE_DATA_DIR", QFile::encodeName(folder.filePath(QStringLiteral("data"))));
  QDir().mkpath(folder.filePath(QStringLiteral("data")));
  const QString image = cueimage::writeToneDisc(folder.filePath(QStringLiteral("disc")), 1, kTrackSeconds);
  qputenv("QORVANE_CD_IMAGES", QFile::encodeName(image));
  QApplication application(argc, argv);
  const QString root = folder.filePath(QStringLiteral("root"));
  // Declared before the form, which is given its address, so it is destroyed after it.
  NoLibrary library(root);
  TMultibleEntriesForm chooser;
  TRipperForm form(chooser);
  form.SetPartner(&library);
  // Showing fills the roots list; the ticks are run here, not by the window's timer.
  form.show();
  form.RipTimer().stop();
  std::vector<double> ripMs, bareMs;
  for (int round = 0; round < kRounds; ++round) {
    ripMs.push_back(ripThroughWindow(form, form.Drives()));
    bareMs.push_back(readAndEncode(form.Drives(), folder.filePath(QStringLiteral("bare%1.mp3").arg(round))));
    // Each round rips into an empty root. The bare files lie outside it under a name per round and
    // go with the temporary folder.
    QDir(root).removeRecursively();
  }
  const double rip = median(ripMs), bare = median(bareMs);
  std::printf("track: %d s of 44.1 kHz stereo, lame at 160 kbps, median of %d rounds\n", kTrackSeconds, kRounds);
  std::printf("rip through the window: %8.1f ms = %5.1f x real time\n", rip, kTrackSeconds * 1000.0 / rip);
  std::printf("read + encode alone:    %8.1f ms = %5.1f x real time\n", bare, kTrackSeconds * 1000.0 / bare);
  // A rip of 6000 ms against 5000 ms bare prints 1.20, the window's share being the part above 1.
  std::printf("rip / (read + encode):  %8.2f\n", rip / bare);
  return 0;
}
