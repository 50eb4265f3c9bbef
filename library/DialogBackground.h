#pragma once
// The background picture of the library's small dialogs (tag editor, file
// rename): drawn, not shipped, so it fits whatever size a dialog has.

#include <QPixmap>
#include <QSize>

// Black, fading to a deep blue towards the bottom, in a thin light frame.
QPixmap DialogBackground(QSize size);
