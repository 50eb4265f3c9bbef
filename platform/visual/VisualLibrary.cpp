/*
 * Hands out numbered visuals, each a renderer with a size, a started flag and a channel, and draws
 * them on request. create() checks the size, picks a built-in or loads a plug-in, and stores the
 * result under a new handle; start() must follow before render() draws. render() fits the target
 * image, reads the sound into buffers the visuals share and passes pointers to them to the
 * renderer. One mutex guards the table and the buffers, but renderers are made and destroyed
 * outside it, so create() checks the initialised state twice.
 */
#include "platform/visual/VisualLibrary.h"

#include <algorithm>
#include <utility>

#include "platform/audio/AudioLibrary.h"
#include "platform/log/Log.h"
#include "platform/visual/BarsRenderer.h"
#include "platform/visual/PluginFolder.h"
#include "platform/visual/PluginRenderer.h"
#include "platform/visual/ScopeRenderer.h"

namespace {

struct Builtin {
  const char* name;
  const char* identifier;
};
// makeRenderer() picks the class by position, 0 for bars and 1 for scope, so the order here must
// match it and a new entry needs a branch there.
constexpr Builtin kBuiltins[] = {{"Bars", "builtin:bars"}, {"Scope", "builtin:scope"}};
constexpr int kBuiltinCount = static_cast<int>(std::size(kBuiltins));
// Must equal QORVANE_VISUAL_SPECTRUM_BINS, since plug-ins read that many values from this buffer.
constexpr int kSpectrumBins = 2048;

QString visualText(VisualHandle visual) { return QString::number(visual); }

}  // namespace

VisualLibrary::VisualLibrary() = default;

VisualLibrary::~VisualLibrary() { free(); }

bool VisualLibrary::initialise() {
  std::lock_guard<std::mutex> lock(mutex_);
  // A repeated call keeps the visuals and buffers as they are.
  if (initialised_) return true;
  magnitudes_.assign(kSpectrumBins, 0.0f);
  frames_.assign(AudioLibrary::kRecentFrames, 0.0f);
  initialised_ = true;
  Log::message(QStringLiteral("Visuals: ready, %1 built-in renderers").arg(kBuiltinCount));
  return true;
}

void VisualLibrary::free() {
  // The visuals go outside the lock: a plug-in's destroy may take its time.
  std::unordered_map<VisualHandle, Visual> freeing;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!initialised_) return;
    // Swapping empties the table under the lock, so other calls no longer find these visuals while
    // they are being destroyed. nextHandle_ is not reset, so a handle from before free() does not
    // name a new visual after the next initialise().
    freeing.swap(visuals_);
    initialised_ = false;
  }
  if (!freeing.empty()) Log::message(QStringLiteral("Visuals: freeing %1 visuals").arg(freeing.size()));
  freeing.clear();
}

// Needs no lock, as it reads only constants. An index out of range leaves name and identifier
// untouched but still returns the count, so a caller can ask with -1 first.
int VisualLibrary::enumerate(int index, QString& name, QString& identifier) const {
  if (index >= 0 && index < kBuiltinCount) {
    name = QString::fromLatin1(kBuiltins[index].name);
    identifier = QString::fromLatin1(kBuiltins[index].identifier);
  }
  return kBuiltinCount;
}

std::unique_ptr<VisualRenderer> VisualLibrary::makeRenderer(const QString& pathOrIdentifier, int width,
                                                            int height, const QString& pluginFolder,
                                                            QString* why) const {
  if (pathOrIdentifier == QLatin1String(kBuiltins[0].identifier))
    return std::make_unique<BarsRenderer>(width, height);
  if (pathOrIdentifier == QLatin1String(kBuiltins[1].identifier))
    return std::make_unique<ScopeRenderer>(width, height);
  // An unknown "builtin:" name stops here with its own message instead of being looked up as a
  // file in the plug-in folder.
  if (pathOrIdentifier.startsWith(QLatin1String("builtin:"))) {
    *why = QStringLiteral("there is no built-in renderer \"%1\"").arg(pathOrIdentifier);
    return nullptr;
  }
  const QString path = PluginFolder::resolveInside(pathOrIdentifier, pluginFolder, why);
  if (path.isEmpty()) return nullptr;
  return PluginRenderer::load(path, width, height, why);
}

VisualHandle VisualLibrary::create(const QString& pathOrIdentifier, int width, int height,
                                   const QString& pluginFolder) {
  const QString refused = QStringLiteral("Visuals: cannot create \"%1\": ").arg(pathOrIdentifier);
  // Checked before anything is loaded, so a renderer is not constructed with a side below 1 or
  // above kLargestSide.
  if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) {
    Log::error(refused + QStringLiteral("the size %1 x %2 is out of range").arg(width).arg(height));
    return 0;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!initialised_) {
      Log::error(refused + QStringLiteral("the library is not initialised"));
      return 0;
    }
  }
  // Loading a plug-in runs its library's start-up code: not under the lock frames draw under.
  QString why;
  std::unique_ptr<VisualRenderer> renderer =
      makeRenderer(pathOrIdentifier, width, height, pluginFolder, &why);
  if (!renderer) {
    Log::error(refused + why);
    return 0;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  // free() may have run while the renderer was being made without the lock; storing it now would
  // leave a visual in a library that has been freed. The renderer is declared before this lock, so
  // on this return it is destroyed after the lock is released.
  if (!initialised_) {
    Log::error(refused + QStringLiteral("the library was freed meanwhile"));
    return 0;
  }
  // Handles count up from 1, which keeps 0 for failure.
  const VisualHandle handle = nextHandle_++;
  Visual& visual = visuals_[handle];
  visual.renderer = std::move(renderer);
  visual.name = pathOrIdentifier;
  visual.width = width;
  visual.height = height;
  Log::message(QStringLiteral("Visuals: created %1 for \"%2\" at %3 x %4")
                   .arg(visualText(handle), pathOrIdentifier)
                   .arg(width)
                   .arg(height));
  return handle;
}

bool VisualLibrary::start(VisualHandle visual) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = visuals_.find(visual);
  if (found == visuals_.end()) return false;
  found->second.started = true;
  return true;
}

bool VisualLibrary::stop(VisualHandle visual) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = visuals_.find(visual);
  if (found == visuals_.end()) return false;
  found->second.started = false;
  return true;
}

bool VisualLibrary::free(VisualHandle visual) {
  // Declared outside the inner block so that the renderer, and with it a plug-in's destroy, goes
  // when the function returns, after the lock is released.
  std::unique_ptr<VisualRenderer> renderer;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = visuals_.find(visual);
    if (found == visuals_.end()) return false;
    renderer = std::move(found->second.renderer);
    visuals_.erase(found);
  }
  Log::message(QStringLiteral("Visuals: freed %1").arg(visualText(visual)));
  return true;
}

bool VisualLibrary::setChannel(VisualHandle visual, AudioHandle channel) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = visuals_.find(visual);
  if (found == visuals_.end()) return false;
  found->second.channel = channel;
  return true;
}

bool VisualLibrary::resize(VisualHandle visual, int width, int height) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = visuals_.find(visual);
  if (found == visuals_.end()) return false;
  if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) {
    Log::error(QStringLiteral("Visuals: %1 not resized: the size %2 x %3 is out of range")
                   .arg(visualText(visual))
                   .arg(width)
                   .arg(height));
    return false;
  }
  Visual& entry = found->second;
  // An unchanged size is a success that does not reach the renderer, so a built-in does not lay
  // itself out again and a plug-in sees real changes only.
  if (entry.width == width && entry.height == height) return true;
  entry.renderer->resize(width, height);
  entry.width = width;
  entry.height = height;
  return true;
}

QSize VisualLibrary::size(VisualHandle visual) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = visuals_.find(visual);
  return found == visuals_.end() ? QSize() : QSize(found->second.width, found->second.height);
}

// Fills the shared buffers, so the caller must hold the lock until drawing is done. With no
// channel, or when the spectrum cannot be read, it clears the magnitudes and sets frameCount_ to
// 0; otherwise the renderer would show what the previous visual read.
void VisualLibrary::readSound(AudioHandle channel) {
  if (channel == 0 || AudioLibrary::readFft(channel, magnitudes_.data()) < 0) {
    std::fill(magnitudes_.begin(), magnitudes_.end(), 0.0f);
    frameCount_ = 0;
    channels_ = 1;
    return;
  }
  int channels = 1;
  const int64_t read =
      AudioLibrary::readRecentFrames(channel, frames_.data(), static_cast<int>(frames_.size()), &channels);
  // A failed read of the frames still leaves the spectrum usable, so it counts as no frames rather
  // than as silence throughout.
  frameCount_ = read < 0 ? 0 : static_cast<int>(read);
  channels_ = std::max(1, channels);
}

bool VisualLibrary::render(VisualHandle visual, AudioHandle channel, QImage& target) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = visuals_.find(visual);
  if (found == visuals_.end() || !found->second.started) return false;
  Visual& entry = found->second;
  // An image that already fits is reused from frame to frame. After a resize from 640 x 360 to 800
  // x 600 the first render() replaces it, and later frames draw into the new one.
  if (target.width() != entry.width || target.height() != entry.height ||
      target.format() != QImage::Format_ARGB32) {
    target = QImage(entry.width, entry.height, QImage::Format_ARGB32);
    if (target.isNull()) {
      Log::error(
          QStringLiteral("Visuals: no memory for a frame of %1 x %2").arg(entry.width).arg(entry.height));
      return false;
    }
  }
  // A channel given by the caller wins for this frame only; the one stored by setChannel() stays
  // as it was.
  readSound(channel != 0 ? channel : entry.channel);
  VisualSound sound;
  sound.magnitudes = magnitudes_.data();
  sound.frames = frames_.data();
  sound.frameCount = frameCount_;
  sound.channels = channels_;
  // Drawn under the lock, so resize() and free() from another thread wait until the frame is
  // finished.
  entry.renderer->draw(sound, target);
  return true;
}
