// The overlay message window over the player: the countdowns of the sleep
// timer and of the shutdown, and credit messages.

#include "core/TQuivFactory.h"
#include "mainwindow/TGlassForm.h"
#include "mainwindow/TMainForm.h"
#include "platform/log/Log.h"

void TMainForm::ShowOverlayMessage(const QString& text, int seconds) {
  Log::message(QStringLiteral("Overlay: ") + text);
  // The status text keeps the message once the overlay has closed.
  SetInfo(text);
  TGlassForm* glass = GetFactory()->GetGlassForm();
  glass->ShowGlassMessage(text, seconds);
  if (!glass->isVisible()) glass->show();
}
