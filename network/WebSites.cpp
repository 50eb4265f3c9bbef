/*
 * Picks each site's address from its environment variable or, when that is unset or empty, from
 * the compiled default.
 */
#include "network/WebSites.h"

#include <QByteArray>

namespace {

QString siteAddress(const char* variable, const char* compiledDefault) {
  const QByteArray chosen = qgetenv(variable);
  // Trailing slashes go afterwards, since callers append paths that start with "/".
  QString site = QString::fromUtf8(chosen.isEmpty() ? QByteArray(compiledDefault) : chosen);
  while (site.endsWith(QLatin1Char('/'))) site.chop(1);
  return site;
}

}  // namespace

QString CoverSiteAddress() { return siteAddress("QORVANE_COVER_SITE", QORVANE_COVER_SITE_DEFAULT); }

QString UpdateSiteAddress() { return siteAddress("QORVANE_UPDATE_SITE", QORVANE_UPDATE_SITE_DEFAULT); }
