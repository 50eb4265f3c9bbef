// The engine's visualisation: one visual of the visual library at a time, showing the active
// channel, drawn a frame at a time for the main window's spectrum panel; and the FFT read the
// classic spectrum draws from.

#include <QImage>
#include <exception>
#include <utility>

#include "core/ProcessValues.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/log/Log.h"
#include "platform/visual/VisualLibrary.h"
#include "playback/TAudioHandler.h"

namespace {

QString exceptionText(const char* what) { return QStringLiteral(": ") + QString::fromUtf8(what); }

}  // namespace

AudioHandle TAudioHandler::visualChannel() const {
  if (stream != 0) return stream;
  if (RadioStream != 0) return RadioStream;
  return PushStream;
}

void TAudioHandler::showInVisualisation(AudioHandle channel) {
  if (VisualPlugin != 0) visuals_->setChannel(VisualPlugin, channel);
}

void TAudioHandler::releaseVisualisation() {
  const VisualHandle plugin = std::exchange(VisualPlugin, 0);
  if (plugin == 0) return;
  // A visual that will not stop is freed all the same.
  visuals_->stop(plugin);
  visuals_->free(plugin);
}

void TAudioHandler::SetVisualisationPlugin(const QString& path, int width, int height) {
  Log::message(QStringLiteral("SetVisualisationPlugin: \"%1\" at %2 x %3").arg(path).arg(width).arg(height));
  {
    std::lock_guard<std::recursive_mutex> lock(EngineMutex);
    releaseVisualisation();
  }
  if (path.isEmpty()) return;
  // Made outside the engine's lock: loading a plug-in runs its library's start-up code, which
  // the sync and radio threads need not wait for.
  const VisualHandle plugin = visuals_->create(path, width, height, APPDIR);
  if (plugin == 0) {
    Log::error(QStringLiteral("SetVisualisationPlugin: \"%1\" did not start").arg(path));
    return;
  }
  visuals_->start(plugin);
  std::lock_guard<std::recursive_mutex> lock(EngineMutex);
  // A call on another thread may have started one meanwhile: the later one stays.
  releaseVisualisation();
  VisualPlugin = plugin;
  forgetDeadChannels();
  showInVisualisation(visualChannel());
}

void TAudioHandler::ResizeSpectrum(int width, int height) {
  Log::message(QStringLiteral("ResizeSpectrum called"));
  try {
    VisualHandle plugin = 0;
    {
      std::lock_guard<std::recursive_mutex> lock(EngineMutex);
      plugin = VisualPlugin;
    }
    if (plugin != 0) visuals_->resize(plugin, width, height);
  } catch (const std::exception& e) {
    Log::error(QStringLiteral("ResizeSpectrum exception") + exceptionText(e.what()));
  } catch (...) {
    Log::error(QStringLiteral("ResizeSpectrum exception"));
  }
  Log::message(QStringLiteral("ResizeSpectrum done"));
}

bool TAudioHandler::DrawSpectrum(QImage& frame) {
  try {
    VisualHandle plugin = 0;
    AudioHandle channel = 0;
    {
      std::lock_guard<std::recursive_mutex> lock(EngineMutex);
      forgetDeadChannels();
      plugin = VisualPlugin;
      channel = visualChannel();
    }
    // The frame is drawn outside the engine's lock, so no notification waits for it; a visual
    // freed meanwhile draws nothing, a channel freed meanwhile draws as silence.
    return plugin != 0 && visuals_->render(plugin, channel, frame);
  } catch (const std::exception& e) {
    Log::error(QStringLiteral("DrawSpectrum exception") + exceptionText(e.what()));
  } catch (...) {
    Log::error(QStringLiteral("DrawSpectrum exception"));
  }
  return false;
}

int TAudioHandler::GetFFTData(float* buffer2048) {
  std::lock_guard<std::recursive_mutex> lock(EngineMutex);
  forgetDeadChannels();
  const AudioHandle channel = visualChannel();
  if (channel == 0 || !buffer2048 || !AudioLibrary::lockChannel(channel, true)) return -1;
  const int64_t bytes = AudioLibrary::getData(channel, buffer2048, AudioLibrary::kDataFft4096);
  AudioLibrary::lockChannel(channel, false);
  return static_cast<int>(bytes);
}

bool TAudioHandler::EnumerateVisualisation(int index, QString& name, QString& identifier) const {
  return index >= 0 && visuals_->enumerate(index, name, identifier) > index;
}
