#pragma once
// Where a song is filed in the browse tree: its category (the row) and
// sub-category (the sub-item under the row) for each browse layout.

#include <QString>

class TSong;

// The browse layout chosen in the settings dialog (7 at start).
enum TLibrarySortMode : int {
  kSortArtistAlbum = 1,
  kSortLetterArtist = 2,
  kSortGenreArtist = 3,
  kSortYearArtist = 4,
  kSortArtistOnly = 5,
  kSortAlbumOnly = 6,
  kSortArtistAlbumCovers = 7,
  kSortAlbumArtistGrouped = 8,
  kSortArtistCovers = 9,
};

// The song's two browse levels under the layout. The layouts with a single
// level (5, 6, 9) leave subCategory as the caller set it.
void GetCategories(int sortMode, QString& category, QString& subCategory, const TSong& song);

// How the library browser shows a layout: sub-items for 1-4, covers for 7-9,
// rows grouped by their first sub-item for 8.
bool SortModeShowsSubItems(int sortMode);
bool SortModeShowsCovers(int sortMode);
bool SortModeGrouped(int sortMode);
