#pragma once
// The visualisations the player can show: two built-in renderers ("Bars" and "Scope") and
// plug-in libraries (VisualPluginAbi.h) loaded from inside the program folder. Each visual is
// made at a size, started, pointed at a channel and drawn a frame at a time into an image the
// caller shows; a visual never opens a window.
//
// One instance, owned by the audio engine. Callable from any thread: every call is serialised on
// the library's own lock (a frame holds it while it draws). Failures return 0 or false and leave
// a line in the log saying why.

#include <QImage>
#include <QString>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioTypes.h"
#include "platform/visual/VisualHandle.h"

class VisualRenderer;

class VisualLibrary {
 public:
  // Larger sides than this are refused: a frame of them would not fit any screen.
  static constexpr int kLargestSide = 8192;

  VisualLibrary();
  ~VisualLibrary();
  VisualLibrary(const VisualLibrary&) = delete;
  VisualLibrary& operator=(const VisualLibrary&) = delete;

  // Makes the library ready for visuals (again after free()); true when it is.
  bool initialise();
  // Frees every visual left and their plug-in libraries; create() fails until initialise().
  void free();

  // The built-in renderers: returns their count and, when index is below it, fills in the
  // name shown to the user and the identifier create() takes.
  int enumerate(int index, QString& name, QString& identifier) const;

  // A visual of width x height: a built-in by its identifier ("builtin:bars") or a plug-in library
  // by its path, which must lie inside pluginFolder (a relative path counts from there). The
  // visual starts stopped. Returns 0 on failure.
  VisualHandle create(const QString& pathOrIdentifier, int width, int height, const QString& pluginFolder);
  bool start(VisualHandle visual);
  bool stop(VisualHandle visual);
  bool free(VisualHandle visual);
  // The channel the visual shows when render() is given none.
  bool setChannel(VisualHandle visual, AudioHandle channel);
  bool resize(VisualHandle visual, int width, int height);
  // The visual's size; empty for an unknown handle.
  QSize size(VisualHandle visual) const;
  // Draws one frame of a started visual from channel (0: the visual's own channel) into target,
  // which becomes Format_ARGB32 of the visual's size. A channel that is gone or silent draws as
  // silence. False for an unknown or stopped visual.
  bool render(VisualHandle visual, AudioHandle channel, QImage& target);

 private:
  struct Visual {
    std::unique_ptr<VisualRenderer> renderer;
    QString name;
    int width = 0;
    int height = 0;
    bool started = false;
    AudioHandle channel = 0;
  };

  std::unique_ptr<VisualRenderer> makeRenderer(const QString& pathOrIdentifier, int width, int height,
                                               const QString& pluginFolder, QString* why) const;
  // Reads the channel's spectrum and last frames into the library's buffers.
  void readSound(AudioHandle channel);

  mutable std::mutex mutex_;
  bool initialised_ = false;
  VisualHandle nextHandle_ = 1;
  std::unordered_map<VisualHandle, Visual> visuals_;
  std::vector<float> magnitudes_;
  std::vector<float> frames_;
  int frameCount_ = 0;
  int channels_ = 1;
};
