#pragma once

#include <QString>

// The one way the player asks or tells the user something in a modal box.
// Flags: 16 error, 48 warning, 64 information (OK only), 4 Yes/No without an
// icon. Returns the pressed button: 1 OK, 6 Yes, 7 No; 0 when no box could be
// shown. While the box is open the player's stay-on-top windows are lowered so
// the box is never hidden behind them; they are put back afterwards.
int ShowMessageDialog(const QString& text, const QString& caption, int flags);
