/*
 * Checks an address before passing it to the desktop and logs refusals, attempts and failures.
 */
#include "platform/desktop/OpenWebPage.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/log/Log.h"

bool OpenWebPage(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  // The host test turns away an address such as http:/page, which has an allowed scheme but names
  // no server.
  if (!url.isValid() || url.host().isEmpty() ||
      (scheme != QStringLiteral("http") && scheme != QStringLiteral("https"))) {
    Log::error(QStringLiteral("OpenWebPage: refused <%1>, not a web address").arg(url.toString()));
    return false;
  }
  Log::message(QStringLiteral("OpenWebPage: <%1>").arg(url.toString()));
  if (QDesktopServices::openUrl(url)) return true;
  Log::error(QStringLiteral("OpenWebPage: the desktop could not open <%1>").arg(url.toString()));
  return false;
}
