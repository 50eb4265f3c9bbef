/*
 * Turns a comma-separated list of fault names into flags; a name that matches none is ignored.
 */
#include "tests/support/streaming/SimFaults.h"

#include <QStringList>

SimFaults SimFaults::FromText(const QString& names) {
  SimFaults faults;
  for (const QString& name : names.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    // Trimming allows spaces after commas: "search-error, slow-calls" sets both flags. Matching is
    // otherwise exact, including case.
    const QString fault = name.trimmed();
    if (fault == QLatin1String("wrong-password")) faults.wrongPassword = true;
    if (fault == QLatin1String("login-never-completes")) faults.loginNeverCompletes = true;
    if (fault == QLatin1String("search-error")) faults.searchError = true;
    if (fault == QLatin1String("toplist-error")) faults.topListError = true;
    if (fault == QLatin1String("unknown-cover")) faults.unknownCoverFormat = true;
    if (fault == QLatin1String("unreachable")) faults.unreachable = true;
    if (fault == QLatin1String("slow-calls")) faults.slowCalls = true;
  }
  return faults;
}
