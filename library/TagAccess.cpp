/*
 * Moves tag texts and star ratings between song records and their audio files. A write opens a
 * TagFile on the path, sets fields on it and then saves; a failed open or save is logged and ends
 * the call with false. Where the song record changes too, that comes last, so an early return
 * leaves it untouched. The tag editor fills its fields from ReadTagTexts and hands the changed
 * ones back to WriteEditedTags as a TagEdit.
 */
#include "library/TagAccess.h"

#include <array>

#include "library/TrackText.h"
#include "platform/log/Log.h"
#include "platform/tags/TagFile.h"

const QString kTagComment = QStringLiteral("www.theqorvane.com");

namespace {

// Indexed by star count and searched backwards for the reverse mapping, so the values must stay
// distinct: 3 stars give 128, and 128 is found at index 3.
constexpr std::array<int, 6> kRatingBytes = {0, 1, 64, 128, 196, 255};

void LogSaveFailed(const QString& path) {
  Log::error(QStringLiteral("Unable to save tags of file=<") + path + QStringLiteral(">"));
}

// WriteTags fills this by position, and all members are QStrings, so a changed order would compile
// and put texts into the wrong tags.
struct TagTexts {
  QString title, artist, album, genre, year, track, path;
};

bool WriteTexts(const TagTexts& texts) {
  TagFile tags(texts.path);
  if (!tags.isOpen()) {
    LogUnableToTag(tags);
    return false;
  }
  tags.setArtist(texts.artist);
  tags.setAlbum(texts.album);
  tags.setTitle(texts.title);
  tags.setGenre(texts.genre);
  bool isNumber = false;
  const int year = texts.year.toInt(&isNumber);
  // An empty or non-numeric year sets nothing. The sign check keeps a negative number from
  // wrapping to a huge unsigned one.
  if (isNumber && year >= 0) tags.setYear(unsigned(year));
  tags.setTrack(TrackNumber(texts.track));
  tags.setComment(kTagComment);
  if (!tags.save()) {
    LogSaveFailed(texts.path);
    return false;
  }
  return true;
}

}  // namespace

void LogUnableToTag(const TagFile& tags) {
  Log::error(QStringLiteral("Unable to tag file=<") + tags.path() + QStringLiteral(">"));
  Log::message(QStringLiteral("Tags: ") + tags.error() + QStringLiteral(" <") + tags.path() +
               QStringLiteral(">"));
}

bool WriteTagComment(const QString& path) {
  TagFile tags(path);
  if (!tags.isOpen()) {
    LogUnableToTag(tags);
    return false;
  }
  tags.setComment(kTagComment);
  if (!tags.save()) {
    LogSaveFailed(path);
    return false;
  }
  return true;
}

bool IsTagCapableExtension(const QString& extension) {
  static const std::array<QString, 8> kTagCapable = {
      QStringLiteral(".mp3"), QStringLiteral(".mpc"), QStringLiteral(".flac"), QStringLiteral(".ogg"),
      QStringLiteral(".spx"), QStringLiteral(".ape"), QStringLiteral(".mp4"),  QStringLiteral(".wv")};
  // The comparison is exact, so ".MP3" is not found; callers pass the extension in lower case.
  return std::find(kTagCapable.begin(), kTagCapable.end(), extension) != kTagCapable.end();
}

bool IsId3v2Extension(const QString& extension) { return extension == QLatin1String(".mp3"); }

int RatingByteFromStars(int stars) {
  return stars >= 0 && stars < int(kRatingBytes.size()) ? kRatingBytes[size_t(stars)] : 0;
}

int StarsFromRatingByte(int ratingByte) {
  if (ratingByte == 0) return 0;
  const auto found = std::find(kRatingBytes.begin(), kRatingBytes.end(), ratingByte);
  return found == kRatingBytes.end() ? 0 : int(found - kRatingBytes.begin());
}

int LeadingNumber(const QString& text) {
  int i = 0;
  while (i < text.size() && text.at(i) == QLatin1Char(' ')) ++i;
  qint64 number = 0;
  // isDigit() also accepts digits of other scripts; the limit of 128 keeps to ASCII, where
  // subtracting '0' gives 0 to 9.
  for (; i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128; ++i) {
    // Capped at every step, so a long run of digits can overflow neither the qint64 nor the int
    // returned: "99999999999" gives 1000000000.
    number = std::min<qint64>(number * 10 + (text.at(i).unicode() - '0'), 1000000000);
  }
  return int(number);
}

bool WriteTags(const TSong& song) {
  Log::MethodScope scope(QStringLiteral("WriteTags"));
  return WriteTexts({song.GetTitle(), song.GetArtist(), song.GetAlbum(), song.GetGenre(), song.GetYear(),
                     song.GetTrack(), song.GetFileName()});
}

SongTags ReadTagTexts(const TSong& song) {
  const auto numberText = [](unsigned number) { return number == 0 ? QString() : QString::number(number); };
  const TagFile tags(song.GetFileName(), TagFile::Access::Read);
  // An unreadable file is not logged here; the song's fields stand in, brought to the same form:
  // year "0000" becomes empty and track "05. " becomes "5".
  if (!tags.isOpen()) {
    const QString year = song.GetYear();
    return {song.GetTitle(),
            song.GetArtist(),
            song.GetAlbum(),
            song.GetGenre(),
            year == QLatin1String("0000") ? QString() : year,
            numberText(TrackNumber(song.GetTrack()))};
  }
  return {tags.title(), tags.artist(),           tags.album(),
          tags.genre(), numberText(tags.year()), numberText(tags.track())};
}

bool WriteEditedTags(TSong& song, const TagEdit& edit) {
  Log::MethodScope scope(QStringLiteral("WriteEditedTags"));
  // Keeps "no value" apart from an empty text: the first leaves the field alone, the second is
  // written as an empty one.
  const auto trimmed = [](const std::optional<QString>& text) {
    return text ? std::optional<QString>(text->trimmed()) : std::nullopt;
  };
  const std::optional<QString> title = trimmed(edit.title);
  const std::optional<QString> artist = trimmed(edit.artist);
  const std::optional<QString> album = trimmed(edit.album);
  const std::optional<QString> genre = trimmed(edit.genre);
  std::optional<QString> year = trimmed(edit.year);
  bool isNumber = false;
  const int yearNumber = year ? year->toInt(&isNumber) : 0;
  // Dropping the year here makes both the file and the song skip it: "19a" and "-5" change
  // neither, while " 1999 " was trimmed and counts.
  if (!isNumber || yearNumber < 0) year.reset();
  {
    TagFile tags(song.GetFileName());
    if (!tags.isOpen()) {
      LogUnableToTag(tags);
      return false;
    }
    // The file gets the texts as typed; only the song keeps its display form.
    if (title) tags.setTitle(*title);
    if (artist) tags.setArtist(*artist);
    if (album) tags.setAlbum(*album);
    if (genre) tags.setGenre(*genre);
    if (year) tags.setYear(unsigned(yearNumber));
    if (edit.track) tags.setTrack(TrackNumber(*edit.track));
    tags.setComment(kTagComment);
    if (!tags.save()) {
      LogSaveFailed(song.GetFileName());
      return false;
    }
  }
  // Reached only after a successful save; the TagFile is already destroyed at the end of the block
  // above.
  if (title) song.SetTitle(*title);
  if (artist) song.SetArtist(*artist);
  if (album) song.SetAlbum(*album);
  if (genre) song.SetGenre(*genre);
  if (year) song.SetYear(*year);
  // Not trimmed: the track text ends in ". ".
  if (edit.track) song.SetTrack(*edit.track);
  return true;
}

bool WriteRatingTag(TSong& song, int stars) {
  Log::MethodScope scope(QStringLiteral("WriteRatingTag"));
  TagFile tags(song.GetFileName());
  if (!tags.isOpen()) {
    LogUnableToTag(tags);
    return false;
  }
  // When setRatingByte returns false the save is skipped, which is no failure: the song still
  // takes the stars and the result is true.
  if (tags.setRatingByte(RatingByteFromStars(stars)) && !tags.save()) {
    LogSaveFailed(song.GetFileName());
    return false;
  }
  song.SetRating(stars);
  return true;
}
