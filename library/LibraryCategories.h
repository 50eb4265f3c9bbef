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

// The letter an artist is filed under in layout 2.
QString ArtistLetter(const QString& artist);

// The same for any source of a song's texts: texts.Artist(), Album(),
// Genre() and Year() are asked only for the texts the layout files by, so a
// source may make them when asked.
template <typename Texts>
void GetCategoriesOf(int sortMode, QString& category, QString& subCategory, Texts& texts) {
  switch (sortMode) {
    case kSortArtistAlbum:
    case kSortArtistAlbumCovers:
      category = texts.Artist();
      subCategory = texts.Album();
      break;
    case kSortLetterArtist:
      category = ArtistLetter(texts.Artist());
      subCategory = texts.Artist();
      break;
    case kSortGenreArtist:
      category = texts.Genre();
      subCategory = texts.Artist();
      break;
    case kSortYearArtist:
      category = texts.Year();
      subCategory = texts.Artist();
      break;
    case kSortArtistOnly:
    case kSortArtistCovers:
      category = texts.Artist();
      break;
    case kSortAlbumOnly:
      category = texts.Album();
      break;
    case kSortAlbumArtistGrouped:
      category = texts.Album();
      subCategory = texts.Artist();
      break;
    default:
      break;
  }
}

// How the library browser shows a layout: sub-items for 1-4, covers for 7-9,
// rows grouped by their first sub-item for 8.
bool SortModeShowsSubItems(int sortMode);
bool SortModeShowsCovers(int sortMode);
bool SortModeGrouped(int sortMode);
