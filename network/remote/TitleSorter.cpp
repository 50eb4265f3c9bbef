/*
 * Compares two songs by title with the system locale's collation, turning failures into a logged
 * tie.
 */
#include "network/remote/TitleSorter.h"

#include <QLocale>
#include <exception>
#include <stdexcept>

#include "platform/log/Log.h"

TitleSorter::TitleSorter() : collator_(QLocale::system()) { collator_.setCaseSensitivity(Qt::CaseSensitive); }

int TitleSorter::Compare(const TSongPtr& a, const TSongPtr& b) const {
  try {
    if (!a || !b) throw std::invalid_argument("no song");
    const QString first = a->GetTitle();
    const QString second = b->GetTitle();
    // Two empty titles tie and a single empty one goes first, so the collator is asked only about
    // titles that both have text.
    if (first.isEmpty() || second.isEmpty()) return first.isEmpty() ? (second.isEmpty() ? 0 : -1) : 1;
    return collator_.compare(first, second);
  } catch (const std::exception& e) {
    Log::error(QStringLiteral("ERROR in TitleSorter: ") + QString::fromUtf8(e.what()));
  } catch (...) {
    Log::error(QStringLiteral("ERROR in TitleSorter: "));
  }
  return 0;
}
