/*
 * Loads a plug-in library, checks it in steps and wraps the one visual it makes as a renderer.
 * load() finds the entry points, compares the version and only then calls create; each step that
 * fails fills *why and returns null. The finished object holds the library, three function
 * pointers and the visual, and resize() and draw() pass straight through to the plug-in.
 */
#include "platform/visual/PluginRenderer.h"

#include <QStringList>

std::unique_ptr<PluginRenderer> PluginRenderer::load(const QString& path, int width, int height,
                                                     QString* why) {
  auto library = std::make_unique<QLibrary>(path);
  if (!library->load()) {
    *why = QStringLiteral("\"%1\" is not a loadable library: %2").arg(path, library->errorString());
    return nullptr;
  }
  // Nothing of the library runs before every entry point is found and its version fits.
  auto version = reinterpret_cast<QorvaneVisualAbiVersionFn>(library->resolve("qorvane_visual_abi_version"));
  auto create = reinterpret_cast<QorvaneVisualCreateFn>(library->resolve("qorvane_visual_create"));
  // Version and create are needed just once, here; these three are called for as long as the
  // visual lives.
  EntryPoints entryPoints;
  entryPoints.resize = reinterpret_cast<QorvaneVisualResizeFn>(library->resolve("qorvane_visual_resize"));
  entryPoints.render = reinterpret_cast<QorvaneVisualRenderFn>(library->resolve("qorvane_visual_render"));
  entryPoints.destroy = reinterpret_cast<QorvaneVisualDestroyFn>(library->resolve("qorvane_visual_destroy"));
  // Gathers the missing names so that one message reports them together.
  QStringList missing;
  if (!version) missing << QStringLiteral("qorvane_visual_abi_version");
  if (!create) missing << QStringLiteral("qorvane_visual_create");
  if (!entryPoints.resize) missing << QStringLiteral("qorvane_visual_resize");
  if (!entryPoints.render) missing << QStringLiteral("qorvane_visual_render");
  if (!entryPoints.destroy) missing << QStringLiteral("qorvane_visual_destroy");
  if (!missing.isEmpty()) {
    *why = QStringLiteral("\"%1\" lacks the entry points %2").arg(path, missing.join(QStringLiteral(", ")));
    // Destroying a QLibrary does not unload it, so each way out after a successful load calls
    // unload() itself.
    library->unload();
    return nullptr;
  }
  const int abiVersion = version();
  if (abiVersion != QORVANE_VISUAL_ABI_VERSION) {
    *why = QStringLiteral("\"%1\" is made for version %2 of the plug-in interface, not %3")
               .arg(path)
               .arg(abiVersion)
               .arg(QORVANE_VISUAL_ABI_VERSION);
    library->unload();
    return nullptr;
  }
  void* visual = create(width, height);
  if (!visual) {
    *why = QStringLiteral("\"%1\" made no visual of %2 x %3").arg(path).arg(width).arg(height);
    library->unload();
    return nullptr;
  }
  // The constructor is private, which std::make_unique cannot reach, hence the plain new.
  return std::unique_ptr<PluginRenderer>(new PluginRenderer(std::move(library), entryPoints, visual));
}

PluginRenderer::PluginRenderer(std::unique_ptr<QLibrary> library, const EntryPoints& entryPoints,
                               void* visual)
    : library_(std::move(library)), entryPoints_(entryPoints), visual_(visual) {}

PluginRenderer::~PluginRenderer() {
  // The order matters: destroy is code inside the library, so it must run before the library is
  // unloaded.
  entryPoints_.destroy(visual_);
  library_->unload();
}

void PluginRenderer::resize(int width, int height) { entryPoints_.resize(visual_, width, height); }

void PluginRenderer::draw(const VisualSound& sound, QImage& target) {
  // A plug-in that draws nothing leaves black, not the last frame of another visual.
  target.fill(0xFF000000u);
  // Rows are bytesPerLine() bytes apart, so the plug-in must step by that stride and not assume
  // width * 4.
  entryPoints_.render(visual_, sound.magnitudes, sound.frames, sound.frameCount, sound.channels,
                      reinterpret_cast<uint32_t*>(target.bits()), target.width(), target.height(),
                      static_cast<int>(target.bytesPerLine()));
}
