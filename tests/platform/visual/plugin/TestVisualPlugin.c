/* A visualisation plug-in for the tests, in plain C as a plug-in author would write one. It fills
 * the area of its own size with one colour, so a test sees that it drew and that resizes reach
 * it, and reports what it was given in the first two pixels of the top row:
 *   (0, 0): 0xFF000000 | the loudest spectrum bin;
 *   (1, 0): 0xFF000000 | (frameCount & 0xFFFF) << 8 | channels.
 * Built three times: as it is, with TEST_VISUAL_ABI_VERSION 2, and with TEST_VISUAL_WITHOUT_RENDER. */
#include <stdlib.h>

#include "platform/visual/VisualPluginAbi.h"

#ifndef TEST_VISUAL_ABI_VERSION
#define TEST_VISUAL_ABI_VERSION QORVANE_VISUAL_ABI_VERSION
#endif

#define TEST_VISUAL_COLOUR 0xFF20C040u

struct TestVisual {
  int width;
  int height;
};

int qorvane_visual_abi_version(void) { return TEST_VISUAL_ABI_VERSION; }

void* qorvane_visual_create(int width, int height) {
  struct TestVisual* visual;
  if (width <= 0 || height <= 0) return NULL;
  visual = (struct TestVisual*)malloc(sizeof *visual);
  if (!visual) return NULL;
  visual->width = width;
  visual->height = height;
  return visual;
}

void qorvane_visual_resize(void* visual, int width, int height) {
  ((struct TestVisual*)visual)->width = width;
  ((struct TestVisual*)visual)->height = height;
}

#ifndef TEST_VISUAL_WITHOUT_RENDER
void qorvane_visual_render(void* visual, const float* magnitudes2048, const float* frames, int frameCount,
                           int channels, uint32_t* argb, int width, int height, int strideBytes) {
  const struct TestVisual* own = (const struct TestVisual*)visual;
  const int columns = own->width < width ? own->width : width;
  const int rows = own->height < height ? own->height : height;
  int x, y, bin, loudest = 0;
  (void)frames;
  for (y = 0; y < rows; ++y) {
    uint32_t* row = (uint32_t*)((char*)argb + (size_t)y * (size_t)strideBytes);
    for (x = 0; x < columns; ++x) row[x] = TEST_VISUAL_COLOUR;
  }
  for (bin = 1; bin < QORVANE_VISUAL_SPECTRUM_BINS; ++bin)
    if (magnitudes2048[bin] > magnitudes2048[loudest]) loudest = bin;
  if (columns >= 2 && rows >= 1) {
    argb[0] = 0xFF000000u | (uint32_t)loudest;
    argb[1] = 0xFF000000u | ((uint32_t)(frameCount & 0xFFFF) << 8) | (uint32_t)(channels & 0xFF);
  }
}
#endif

void qorvane_visual_destroy(void* visual) { free(visual); }
