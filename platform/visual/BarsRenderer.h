#pragma once
// The built-in "Bars": a bar graph of the spectrum on logarithmic frequency bands, bars falling
// back slowly with a cap that lingers at their peak.

#include <cstdint>
#include <vector>

#include "platform/visual/VisualRenderer.h"

class BarsRenderer : public VisualRenderer {
 public:
  BarsRenderer(int width, int height);

  void resize(int width, int height) override;
  void draw(const VisualSound& sound, QImage& target) override;

 private:
  struct Bar {
    int left = 0;
    int right = 0;     // one past the last column
    int firstBin = 0;  // spectrum bins [firstBin, endBin)
    int endBin = 0;
    float level = 0.0f;  // 0..1 of the height, as shown
    float peak = 0.0f;
    int peakHold = 0;  // frames the cap stays before it falls
  };

  void layout();
  void update(const float* magnitudes);
  void paint(QImage& target) const;

  int width_;
  int height_;
  std::vector<Bar> bars_;
  std::vector<uint32_t> rowColours_;  // by row, top first
};
