/* The interface a visualisation plug-in (a shared library) offers the player. Plain C, so a
 * plug-in can be written in any language that exports C functions.
 *
 * The player loads the library, checks qorvane_visual_abi_version(), makes one visual with
 * qorvane_visual_create() and calls qorvane_visual_render() once a frame on the thread that
 * shows it. A plug-in draws only into the buffer it is given: it opens no window of its own.
 *
 * Pixels are 32-bit 0xAARRGGBB in native byte order, rows strideBytes apart; the player shows
 * them over black, so a plug-in should write opaque pixels (alpha 0xFF). */
#ifndef QORVANE_VISUAL_PLUGIN_ABI_H
#define QORVANE_VISUAL_PLUGIN_ABI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The version this header describes; a library reporting another one is not loaded. */
#define QORVANE_VISUAL_ABI_VERSION 1

/* Magnitudes of a 4096-point FFT (Hann window, mono mix): DC first, a full-scale sine reads 1.0. */
#define QORVANE_VISUAL_SPECTRUM_BINS 2048

#if defined(__GNUC__)
#define QORVANE_VISUAL_EXPORT __attribute__((visibility("default")))
#else
#define QORVANE_VISUAL_EXPORT
#endif

/* Entry points. Every one must be exported under exactly this name. */
QORVANE_VISUAL_EXPORT int qorvane_visual_abi_version(void);
/* A visual of width x height pixels, or null when it cannot be made. */
QORVANE_VISUAL_EXPORT void* qorvane_visual_create(int width, int height);
/* The next frames are width x height. */
QORVANE_VISUAL_EXPORT void qorvane_visual_resize(void* visual, int width, int height);
/* Draws one frame. magnitudes2048: QORVANE_VISUAL_SPECTRUM_BINS values. frames: the last
 * frameCount frames played, interleaved with `channels` samples each, oldest first, samples in
 * -1..1 (frameCount may be 0). The buffers are valid during the call only. */
QORVANE_VISUAL_EXPORT void qorvane_visual_render(void* visual, const float* magnitudes2048,
                                                 const float* frames, int frameCount, int channels,
                                                 uint32_t* argb, int width, int height, int strideBytes);
QORVANE_VISUAL_EXPORT void qorvane_visual_destroy(void* visual);

typedef int (*QorvaneVisualAbiVersionFn)(void);
typedef void* (*QorvaneVisualCreateFn)(int width, int height);
typedef void (*QorvaneVisualResizeFn)(void* visual, int width, int height);
typedef void (*QorvaneVisualRenderFn)(void* visual, const float* magnitudes2048, const float* frames,
                                      int frameCount, int channels, uint32_t* argb, int width, int height,
                                      int strideBytes);
typedef void (*QorvaneVisualDestroyFn)(void* visual);

#ifdef __cplusplus
}
#endif

#endif /* QORVANE_VISUAL_PLUGIN_ABI_H */
