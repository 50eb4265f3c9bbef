/*
 * Passes the power commands' exit check and questions, hints and overlay texts to the window's
 * passwords, message box and messages.
 */
#include "mainwindow/MainFormPowerTargets.h"

#include "core/ShowMessageDialog.h"
#include "core/Translator.h"
#include "mainwindow/WindowMessages.h"
#include "settings/AccessPasswords.h"

bool MainFormPowerTargets::ExitAllowed() { return passwords_.checkExitPassword(); }

int MainFormPowerTargets::Ask(const QString& text) {
  return ShowMessageDialog(text, QString(), kMessageYesNoQuestion);
}

void MainFormPowerTargets::ShowHint(const QString& title, const QString& text, const QString& image, int ms) {
  messages_.ShowQueueHint(title, text, image, ms);
}

// The leading :: picks the global function; without it the method would call itself without end.
QString MainFormPowerTargets::Translate(const QString& text) { return ::Translate(text); }

void MainFormPowerTargets::ShowOverlayMessage(const QString& text) { messages_.ShowOverlayMessage(text, 0); }
