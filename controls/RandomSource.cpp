/*
 * Backs the shared random source with Qt's global generator, through one instance made on first
 * use.
 */
#include "controls/RandomSource.h"

#include <QRandomGenerator>

namespace {

class SystemRandomSource : public RandomSource {
 public:
  int Bounded(int bound) override { return int(QRandomGenerator::global()->bounded(bound)); }
};

}  // namespace

RandomSource& RandomSource::System() {
  static SystemRandomSource source;
  return source;
}
