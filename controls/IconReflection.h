#pragma once
// The faded mirror image an icon bar draws between its icons and the window
// edge: the whole source, pressed into the reflectionSize lines next to the
// bar's outer edge and mirrored there, starting at 100/255 of its opacity next
// to the mirror line and fading to nothing. Colours are kept; the result is
// non-premultiplied ARGB32 of the source's size.

#include <QImage>

#include "controls/TPlacement.h"

QImage IconReflection(const QImage& source, TPlacement placement, int reflectionSize);
