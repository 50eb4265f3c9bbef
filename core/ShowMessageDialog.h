#pragma once

#include <QString>

// The one way the player asks or tells the user something in a modal box.
// Flags: 16 error, 48 warning, 64 information (OK only), 4 Yes/No without an
// icon. Returns the pressed button: 1 OK, 6 Yes, 7 No; 0 when no box could be
// shown. While the box is open the player's stay-on-top windows are lowered so
// the box is never hidden behind them; they are put back afterwards.
// While the player closes (ApplicationClosing) no box waits: the message is
// logged and written to standard error, and the default button (OK, Yes) is
// the answer.
int ShowMessageDialog(const QString& text, const QString& caption, int flags);

// Answers every open message box with its default button and rejects every
// other open modal dialog, so that a stop request is never held up by one.
void AnswerOpenDialogs();
