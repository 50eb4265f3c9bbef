#pragma once

#include <QString>

// The one way the player asks or tells the user something in a modal box.
// Flags: 16 error, 32 confirmation, 48 warning, 64 information (OK only),
// 4 Yes/No; an icon flag and Yes/No may be added. Returns the pressed button: 1 OK, 6 Yes, 7 No; 0 when no
// box could be shown. While the box is open the player's stay-on-top windows are lowered so the box is never
// hidden behind them; they are put back afterwards. The message also goes to standard error. While the player
// closes (ApplicationClosing) no box waits: the message is logged, and the default button (OK, Yes) is the
// answer.
int ShowMessageDialog(const QString& text, const QString& caption, int flags);

// Yes and No with the confirmation icon, and the answer of its Yes button.
constexpr int kMessageYesNoQuestion = 4 | 32;
constexpr int kMessageAnswerYes = 6;

// A Yes/No question before something that changes the user's files: true only
// for a Yes pressed by the user. A box answered for us while the player closes
// (its default, Yes) is no Yes.
bool ConfirmedByUser(const QString& question);

// Every modal dialog other than the message box asks here before it waits
// for an answer. While the player closes none waits: false, logged, and the
// caller takes the dialog's cancel answer. Otherwise the question also goes
// to standard error (nobody may stand at a kiosk's screen) and it may open.
bool MayAskNow(const QString& question);

// Answers every open message box with its default button, rejects every
// other open modal dialog and closes an open menu, so that a stop request is
// never held up by one.
void AnswerOpenDialogs();
