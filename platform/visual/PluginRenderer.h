#pragma once
// A visual drawn by a plug-in library through the C interface of VisualPluginAbi.h. The library
// stays loaded while the visual lives and is unloaded after its visual is destroyed.

#include <QLibrary>
#include <QString>
#include <memory>

#include "platform/visual/VisualPluginAbi.h"
#include "platform/visual/VisualRenderer.h"

class PluginRenderer : public VisualRenderer {
 public:
  // Loads the library at path (already checked to be allowed) and makes one visual of
  // width x height; null with the reason in *why when the file is no library of this interface.
  static std::unique_ptr<PluginRenderer> load(const QString& path, int width, int height, QString* why);
  ~PluginRenderer() override;
  PluginRenderer(const PluginRenderer&) = delete;
  PluginRenderer& operator=(const PluginRenderer&) = delete;

  void resize(int width, int height) override;
  void draw(const VisualSound& sound, QImage& target) override;

 private:
  struct EntryPoints {
    QorvaneVisualResizeFn resize = nullptr;
    QorvaneVisualRenderFn render = nullptr;
    QorvaneVisualDestroyFn destroy = nullptr;
  };

  PluginRenderer(std::unique_ptr<QLibrary> library, const EntryPoints& entryPoints, void* visual);

  std::unique_ptr<QLibrary> library_;
  EntryPoints entryPoints_;
  void* visual_;
};
