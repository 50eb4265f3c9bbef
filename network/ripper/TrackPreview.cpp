/*
 * Feeds a CD track to the audio library in blocks. Play opens the reader, then the channel, and
 * fills the queue; Tick refills it until the reader is exhausted and lets the queued rest play out
 * before calling Stop.
 */
#include "network/ripper/TrackPreview.h"

#include <QByteArray>

#include "platform/audio/AudioLibrary.h"
#include "platform/cd/CdDrives.h"
#include "platform/log/Log.h"

namespace {
constexpr int kCdRate = 44100;
constexpr int kCdChannels = 2;
}  // namespace

TrackPreview::TrackPreview() = default;

TrackPreview::~TrackPreview() { Stop(); }

bool TrackPreview::Play(CdDrives& drives, int drive, int track, int device) {
  Stop();
  CdReadError error = CdReadError::None;
  reader_ = drives.OpenTrack(drive, track, error);
  if (!reader_) {
    Log::message(QStringLiteral("Ripper: unable to preview track <%1> (code %2)").arg(track).arg(int(error)));
    return false;
  }
  // The push stream opens on the thread's current device, so a refused device must not get as far
  // as creating one.
  channel_ = AudioLibrary::setDevice(device) ? AudioLibrary::createPushStream(kCdRate, kCdChannels, 0) : 0;
  if (channel_ == 0) {
    Log::message(QStringLiteral("Ripper: unable to preview on device <%1>").arg(device));
    reader_.reset();
    return false;
  }
  // Queue sound before starting, so playback does not begin on an empty buffer.
  Tick();
  AudioLibrary::play(channel_, true);
  return true;
}

void TrackPreview::Stop() {
  if (channel_ != 0) AudioLibrary::freeChannel(channel_);
  // Zero makes a second Stop, as from the destructor, harmless.
  channel_ = 0;
  reader_.reset();
}

void TrackPreview::Tick() {
  if (channel_ == 0) return;
  QByteArray block(CdTrackReader::kMaxReadBytes, Qt::Uninitialized);
  while (reader_ && AudioLibrary::bytesAvailable(channel_) < kAheadBytes) {
    const int bytes = reader_->Read(block.data(), int(block.size()));
    if (bytes <= 0) {
      reader_.reset();  // read to its end, or unreadable from here on
      break;
    }
    AudioLibrary::putData(channel_, block.constData(), bytes);
  }
  if (!reader_ && AudioLibrary::bytesAvailable(channel_) <= 0) Stop();
}
