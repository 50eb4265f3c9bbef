/*
 * Keeps the result within 60 characters: 59 plus a blank, or 56 plus the four of "... ".
 */
#include "mainwindow/InfoTitle.h"

namespace {
constexpr int kWholeBelow = 60;
constexpr int kCutTo = 56;
}  // namespace

QString InfoTitle(const QString& text) {
  if (text.size() < kWholeBelow) return text + QStringLiteral(" ");
  return text.left(kCutTo) + QStringLiteral("... ");
}
