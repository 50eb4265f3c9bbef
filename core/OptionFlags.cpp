/*
 * Passes each option call on to the current TOptionListModel, fetched anew every time, so nothing
 * here holds on to a list. Without one, lookups give -1 or false and changes do nothing; the two
 * reads and the three-argument setter also log an error.
 */
#include "core/OptionFlags.h"

#include "core/TOptionListModel.h"
#include "platform/log/Log.h"

namespace OptionFlags {

int FindProperty(const QString& key) {
  const TOptionListModel* options = TOptionListModel::Current();
  return options ? options->FindProperty(key) : -1;
}

bool isPropertyOn(const QString& key) {
  if (const TOptionListModel* options = TOptionListModel::Current()) return options->isPropertyOn(key);
  Log::error(QStringLiteral("ERROR in isPropertyOn(%1). Property not found! Returning false").arg(key));
  return false;
}

bool isPropertyEnabled(const QString& key) {
  if (const TOptionListModel* options = TOptionListModel::Current()) return options->isPropertyEnabled(key);
  Log::error(QStringLiteral("ERROR in isPropertyEnabled(%1). Property not found! Returning false").arg(key));
  return false;
}

// An option that is off ends the test before isPropertyEnabled runs, so without a list one error
// is logged, not two.
bool isPropertyOnAndEnabled(const QString& key) { return isPropertyOn(key) && isPropertyEnabled(key); }

void setProperty(const QString& key, bool on) {
  if (TOptionListModel* options = TOptionListModel::Current()) options->setProperty(key, on);
}

void setProperty(const QString& key, bool on, bool enabled) {
  if (TOptionListModel* options = TOptionListModel::Current()) {
    options->setProperty(key, on, enabled);
    return;
  }
  // Called for the error it logs; the result is dropped.
  isPropertyOn(key);
  Log::error(QStringLiteral("ERROR in setProperty(%1). Property not found!").arg(key));
}

}  // namespace OptionFlags
