#include "library/LibraryCategories.h"

#include "core/TSong.h"

namespace {
// The letter an artist is filed under: a leading "the " is skipped, so
// "the hollows" goes under h, in the artist's own letter case.
QString firstLetter(const QString& artist) {
  int at = 0;
  if (artist.size() > 4 && artist.left(4).compare(QLatin1String("the "), Qt::CaseInsensitive) == 0) at = 4;
  return at < artist.size() ? artist.mid(at, 1) : QString();
}
}  // namespace

void GetCategories(int sortMode, QString& category, QString& subCategory, const TSong& song) {
  switch (sortMode) {
    case kSortArtistAlbum:
    case kSortArtistAlbumCovers:
      category = song.GetArtist();
      subCategory = song.GetAlbum();
      break;
    case kSortLetterArtist:
      category = firstLetter(song.GetArtist());
      subCategory = song.GetArtist();
      break;
    case kSortGenreArtist:
      category = song.GetGenre();
      subCategory = song.GetArtist();
      break;
    case kSortYearArtist:
      category = song.GetYear();
      subCategory = song.GetArtist();
      break;
    case kSortArtistOnly:
    case kSortArtistCovers:
      category = song.GetArtist();
      break;
    case kSortAlbumOnly:
      category = song.GetAlbum();
      break;
    case kSortAlbumArtistGrouped:
      category = song.GetAlbum();
      subCategory = song.GetArtist();
      break;
    default:
      break;
  }
}

bool SortModeShowsSubItems(int sortMode) { return sortMode >= 1 && sortMode <= 4; }
bool SortModeShowsCovers(int sortMode) { return sortMode >= 7 && sortMode <= 9; }
bool SortModeGrouped(int sortMode) { return sortMode == kSortAlbumArtistGrouped; }
