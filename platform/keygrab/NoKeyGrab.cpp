/*
 * Takes no key and logs that once per object; told_ keeps later Enable calls silent, even after
 * Disable.
 */
#include "platform/keygrab/NoKeyGrab.h"

#include "platform/log/Log.h"

void NoKeyGrab::Enable() {
  if (told_) return;
  told_ = true;
  Log::message(QStringLiteral("Keys: System-wide coin keys are not available on the <%1> display: only the "
                              "player's own windows hand their keys to the coin keys")
                   .arg(platformName_));
}
