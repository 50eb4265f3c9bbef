#include "platform/video/VideoPlayback.h"

#include <algorithm>
#include <cmath>

namespace {
// Pictures decoded ahead of the clock: enough to ride out a slow frame, small in memory.
constexpr size_t kPicturesAhead = 6;
// Sound pushed ahead of the clock. A stepped clock may jump this far at once.
constexpr double kSoundAheadSeconds = 3.0;
// Silence after the last sound, so the clock passes the end of the last picture.
constexpr double kTailSeconds = 0.1;
// Compressed pictures read ahead while looking for sound; beyond this the file's sound is too far
// behind its pictures and silence stands in for it.
constexpr size_t kMaxQueuedPackets = 600;
// Silence is pushed in steps of this, so a stop request is seen soon.
constexpr double kSilenceStepSeconds = 0.1;
// Prefilling stops after this many steps whatever the file looks like.
constexpr int kMaxPrefillSteps = 20000;
// How long a stepped clock waits for the decoder to reach it.
constexpr std::chrono::milliseconds kSteppedClockWait{1000};
constexpr std::chrono::milliseconds kIdleWait{10};
}  // namespace

VideoPlayback::~VideoPlayback() {
  decoder_.abort();
  stopThread();
}

bool VideoPlayback::open(const QString& path, int device, int volume, QString* error) {
  if (!decoder_.open(path, error)) return false;
  sound_ = std::make_unique<VideoSound>(device, decoder_.soundRate());
  if (!sound_->valid()) {
    *error = QStringLiteral("no audio device for its sound");
    return false;
  }
  volume_ = volume;
  sound_->setVolume(volume_);
  return true;
}

void VideoPlayback::start(bool playing) {
  prefill();
  startThread();
  if (playing) sound_->play();
}

void VideoPlayback::prefill() {
  for (int i = 0; i < kMaxPrefillSteps && step(); ++i) {
  }
}

void VideoPlayback::startThread() {
  stopping_ = false;
  thread_.reset(QThread::create([this] { run(); }));
  thread_->start();
}

void VideoPlayback::stopThread() {
  if (!thread_) return;
  stopping_ = true;
  frames_.wake();
  thread_->wait();
  thread_.reset();
}

void VideoPlayback::run() {
  while (!stopping_.load()) {
    if (!step()) frames_.waitForRoom(kIdleWait);
  }
}

QSize VideoPlayback::pictureSize() const {
  std::lock_guard<std::mutex> lock(sizeMutex_);
  return pictureSize_;
}

void VideoPlayback::setPictureSize(QSize size) {
  std::lock_guard<std::mutex> lock(sizeMutex_);
  pictureSize_ = size.expandedTo(QSize(1, 1));
}

double VideoPlayback::soundGoal(double clock) const {
  const double ahead = clock + kSoundAheadSeconds;
  if (!decoder_.fileEnded() || !frames_.finished()) return ahead;
  return std::min(ahead, std::max(frames_.endTime(), soundEnd_.load()) + kTailSeconds);
}

bool VideoPlayback::step() {
  bool worked = false;
  const double now = clock();
  if (!frames_.finished() && frames_.size() < kPicturesAhead) {
    VideoDecoder::Picture picture;
    if (decoder_.nextPicture(pictureSize(), now, &picture)) {
      if (!picture.image.isNull()) frames_.push({picture.time, std::move(picture.image)});
      worked = true;
    } else if (decoder_.videoFinished()) {
      frames_.finish(std::max(decoder_.videoEnd(), base_));
      worked = true;
    } else if (!decoder_.fileEnded()) {
      decoder_.readPacket();
      feedSound();
      worked = true;
    }
  }
  const double pushedUntil = base_ + sound_->pushedSeconds();
  const double goal = soundGoal(now);
  if (pushedUntil < goal) {
    if (decoder_.hasSound() && !decoder_.fileEnded() && decoder_.queuedPackets() < kMaxQueuedPackets) {
      decoder_.readPacket();
      feedSound();
    } else {
      const double seconds = std::min(goal - pushedUntil, kSilenceStepSeconds);
      sound_->putSilence(std::max<int64_t>(1, std::llround(seconds * sound_->rate())));
    }
    worked = true;
  }
  return worked;
}

void VideoPlayback::feedSound() {
  const int rate = sound_->rate();
  for (VideoDecoder::Sound& block : decoder_.takeSound()) {
    const int64_t pushed = sound_->pushedFrames();
    const int64_t frames = int64_t(block.samples.size() / 2);
    const int64_t at = !block.timed ? pushed : std::llround((block.time - base_) * rate);
    int64_t skip = 0;
    // A gap of more than 20 ms in the sound is kept as silence, so the pictures stay with it;
    // sound that overlaps what was pushed (or lies before a seek target) is dropped.
    if (at > pushed + rate / 50)
      sound_->putSilence(at - pushed);
    else if (at < pushed)
      skip = std::min(frames, pushed - at);
    sound_->put(block.samples.data() + skip * 2, frames - skip);
    soundEnd_ = std::max(soundEnd_.load(), base_ + sound_->pushedSeconds());
  }
}

void VideoPlayback::pause() { sound_->pause(); }

void VideoPlayback::resume() { sound_->play(); }

void VideoPlayback::seek(double seconds, bool playing) {
  stopThread();
  const int device = sound_->device();
  const double target = std::clamp(seconds, 0.0, std::max(duration(), 0.0));
  decoder_.seek(target);
  frames_.clear();
  sound_.reset();  // frees the old channel with the sound it holds ahead
  sound_ = std::make_unique<VideoSound>(device, decoder_.soundRate());
  sound_->setVolume(volume_);
  base_ = target;
  soundEnd_ = target;
  start(playing);
}

void VideoPlayback::setVolume(int percent) {
  volume_ = percent;
  sound_->setVolume(percent);
}

bool VideoPlayback::moveToDevice(int device) { return sound_->moveToDevice(device); }

double VideoPlayback::clock() const { return base_ + sound_->playedSeconds(); }

double VideoPlayback::duration() const {
  const double end = frames_.endTime();
  return end > 0.0 ? std::max(end, soundEnd_.load()) : decoder_.duration();
}

bool VideoPlayback::ended() const {
  // The pictures finish only after the file ended and its last sound was pushed.
  if (!frames_.finished()) return false;
  return clock() >= std::max(frames_.endTime(), soundEnd_.load()) - 1e-6;
}

std::optional<QImage> VideoPlayback::takeDue() {
  std::optional<VideoFrameQueue::Frame> frame =
      frames_.takeDue(clock(), sound_->steppedClock(), kSteppedClockWait);
  if (!frame) return std::nullopt;
  return std::move(frame->image);
}
