#include "network/remote/RemoteEventPump.h"

#include <QCoreApplication>

void RemoteEventPump::At(qsizetype index) {
  if (index % kEvery != 0) return;
  // A request runs as a posted event; a nested turn of the GLib event loop leaves the posted
  // events (paints among them) blocked until it returns, so they are sent here first.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}
