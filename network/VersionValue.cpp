/*
 * Folds four single-digit version parts into one number from 0 to 9999, so two versions compare as
 * plain integers.
 */
#include "network/VersionValue.h"

std::optional<int> UpdateVersionValue(const QString& version) {
  int value = 0;
  for (const qsizetype at : {0, 2, 4, 6}) {
    if (at >= version.size()) return std::nullopt;
    const char16_t digit = version.at(at).unicode();
    if (digit < u'0' || digit > u'9') return std::nullopt;
    value = value * 10 + (digit - u'0');
  }
  return value;
}
