#pragma once
// The size of the overlay window's text: the smallest step from 10 upward at
// which the text, on one line, is at least as wide as the primary screen less
// 400 pixels, so short messages are large and long ones still fit.

#include <QFont>
#include <QString>

namespace GlassFontSize {

inline constexpr int kFirstSize = 10;  // points
inline constexpr int kStep = 2;
// A text that never gets wide enough (a single narrow letter, a blank) stops
// here instead of growing for ever.
inline constexpr int kLargestSize = 400;
// The screen's width less this margin is the width the text grows to.
inline constexpr int kMarginPixels = 400;

// The point size for text in font (family and styles as they are) on a primary
// screen screenWidth pixels wide. An empty text, or one that takes no room at
// all, keeps kFirstSize.
int Choose(const QString& text, QFont font, int screenWidth);

}  // namespace GlassFontSize
