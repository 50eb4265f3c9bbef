/*
 * Orders streaming songs by descending rating and leaves ties to the title order.
 */
#include "network/remote/SpotifyResultSorter.h"

#include <exception>
#include <stdexcept>

#include "platform/log/Log.h"

int SpotifyResultSorter::Compare(const TSongPtr& a, const TSongPtr& b) const {
  try {
    if (!a || !b) throw std::invalid_argument("no song");
    // A rating of 5 against 3 gives -1 here, without looking at the titles.
    if (a->GetRating() != b->GetRating()) return a->GetRating() > b->GetRating() ? -1 : 1;
    return titles_.Compare(a, b);
  } catch (const std::exception& e) {
    Log::error(QStringLiteral("ERROR in TitleSorter: ") + QString::fromUtf8(e.what()));
  } catch (...) {
    Log::error(QStringLiteral("ERROR in TitleSorter: "));
  }
  return 0;
}
