#pragma once
// The built-in "Scope": an oscilloscope trace of the last frames played, held still on a rising
// zero crossing and drawn as a glowing line. Silence leaves the panel black.

#include <cstdint>
#include <vector>

#include "platform/visual/VisualRenderer.h"

class ScopeRenderer : public VisualRenderer {
 public:
  ScopeRenderer(int width, int height);

  void resize(int width, int height) override;
  void draw(const VisualSound& sound, QImage& target) override;

 private:
  void layout();
  // The trace's samples, one per column, from the mono mix of the sound; false when it is silent.
  bool trace(const VisualSound& sound);
  void paint(QImage& target) const;

  int width_;
  int height_;
  std::vector<float> mono_;
  std::vector<float> columns_;         // sample per column, -1..1
  std::vector<uint32_t> lineColours_;  // by column
  std::vector<uint32_t> glowColours_;  // by column and distance from the line: width * glow
  int glowRows_ = 0;
  int lineRows_ = 1;
};
