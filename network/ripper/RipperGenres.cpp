/*
 * Builds the genre rows once, on the first call, and gives later callers the same list.
 */
#include "network/ripper/RipperGenres.h"

#include "library/GenreNames.h"

const QStringList& RipperGenres() {
  static const QStringList genres = QStringList{QString()} + GenreNames();
  return genres;
}
