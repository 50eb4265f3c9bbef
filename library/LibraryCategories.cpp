/*
 * Picks a song's browse category and sub-category by handing its texts to the shared layout
 * template, and tells how each layout is shown.
 */
#include "library/LibraryCategories.h"

#include "core/TSong.h"

namespace {
struct SongTexts {
  const TSong& song;
  QString Artist() const { return song.GetArtist(); }
  QString Album() const { return song.GetAlbum(); }
  QString Genre() const { return song.GetGenre(); }
  QString Year() const { return song.GetYear(); }
};
}  // namespace

// A leading "the " is skipped, so "the hollows" goes under h, in the artist's
// own letter case.
QString ArtistLetter(const QString& artist) {
  int at = 0;
  // A name of exactly "The " fails the size test and is filed under T, so skipping never leaves it
  // without a letter; an empty artist gives an empty text.
  if (artist.size() > 4 && artist.left(4).compare(QLatin1String("the "), Qt::CaseInsensitive) == 0) at = 4;
  return at < artist.size() ? artist.mid(at, 1) : QString();
}

void GetCategories(int sortMode, QString& category, QString& subCategory, const TSong& song) {
  SongTexts texts{song};
  GetCategoriesOf(sortMode, category, subCategory, texts);
}

bool SortModeShowsSubItems(int sortMode) { return sortMode >= 1 && sortMode <= 4; }
bool SortModeShowsCovers(int sortMode) { return sortMode >= 7 && sortMode <= 9; }
bool SortModeGrouped(int sortMode) { return sortMode == kSortAlbumArtistGrouped; }
