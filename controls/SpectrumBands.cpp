#include "controls/SpectrumBands.h"

#include <algorithm>
#include <cmath>

int SpectrumBands::Heights(const float* data, int bands, int height, std::vector<int>& heights) {
  heights.assign(std::max(bands, 0), 0);
  int pos = 0;
  for (int b = 0; b < bands; ++b) {
    // The edges grow as powers of two so each band covers about the same musical interval.
    int upper = std::min(int(std::pow(2.0, double(b) * 10.0 / double(bands + 1))), kValues - 1);
    if (upper <= pos) upper = pos + 1;
    // A band count no panel asks for could walk past the last value: those bands read nothing.
    upper = std::min(upper, kValues);
    double sum = 0.0;
    for (int i = pos; i < upper; ++i) sum += data[i];
    const int n = std::max(upper - pos, 0) + 10;
    pos = std::max(pos, upper);
    const double y = sum / std::log10(double(n));
    // Cut before the conversion: a huge or infinite magnitude must not overflow the int.
    const double h = y >= 0.0 ? std::sqrt(y) * 1.8 * double(height) - 4.0 : 0.0;
    heights[b] = h >= double(height) ? height - 1 : int(h);
  }
  return pos - 1;
}
