#include "core/ShowMessageDialog.h"

#include <cstdio>

#include "platform/log/Log.h"

// Until the dialog window exists the message goes to the log and stderr.
int ShowMessageDialog(const QString& text, const QString& caption, int flags) {
  Log::message(QStringLiteral("MessageDialog: %1 - %2").arg(caption, text));
  std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
  return (flags & 4) ? 7 : 1;
}
