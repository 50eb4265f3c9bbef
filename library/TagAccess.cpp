#include "library/TagAccess.h"

#include <array>

#include "platform/log/Log.h"
#include "platform/tags/TagFile.h"

const QString kTagComment = QStringLiteral("www.theqorvane.com");

namespace {

constexpr std::array<int, 6> kRatingBytes = {0, 1, 64, 128, 196, 255};

void LogSaveFailed(const QString& path) {
  Log::error(QStringLiteral("Unable to save tags of file=<") + path + QStringLiteral(">"));
}

// Track number of a track text: the number before the first "/" when there
// is one, else before the first "."; 0 for "0", "" and texts without digits.
unsigned TrackNumber(const QString& track) {
  if (track.isEmpty() || track == QLatin1String("0")) return 0;
  int number = 0;
  const int dot = track.indexOf(QLatin1Char('.'));
  if (dot >= 0) number = LeadingNumber(track.left(dot));
  const int slash = track.indexOf(QLatin1Char('/'));
  if (slash >= 0) number = LeadingNumber(track.left(slash));
  return unsigned(std::max(0, number));
}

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

bool IsTagCapableExtension(const QString& extension) {
  static const std::array<QString, 8> kTagCapable = {
      QStringLiteral(".mp3"), QStringLiteral(".mpc"), QStringLiteral(".flac"), QStringLiteral(".ogg"),
      QStringLiteral(".spx"), QStringLiteral(".ape"), QStringLiteral(".mp4"),  QStringLiteral(".wv")};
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
  for (; i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128; ++i) {
    number = std::min<qint64>(number * 10 + (text.at(i).unicode() - '0'), 1000000000);
  }
  return int(number);
}

bool WriteTags(const TSong& song) {
  Log::MethodScope scope(QStringLiteral("WriteTags"));
  return WriteTexts({song.GetTitle(), song.GetArtist(), song.GetAlbum(), song.GetGenre(), song.GetYear(),
                     song.GetTrack(), song.GetFileName()});
}

bool WriteTags(TSong& song, const SongTags& tags) {
  Log::MethodScope scope(QStringLiteral("WriteTags"));
  // A record of the new values gives them the form the song will store.
  const TSong staged(tags.title, tags.artist, tags.album, song.GetFileName(), tags.genre, tags.year,
                     tags.track, song.GetCategory(), song.GetDuration(), song.GetRating());
  if (!WriteTexts({staged.GetTitle(), staged.GetArtist(), staged.GetAlbum(), staged.GetGenre(),
                   staged.GetYear(), staged.GetTrack(), staged.GetFileName()})) {
    return false;
  }
  song.SetTitle(tags.title);
  song.SetArtist(tags.artist);
  song.SetAlbum(tags.album);
  song.SetGenre(tags.genre);
  song.SetYear(tags.year);
  song.SetTrack(tags.track);
  return true;
}

bool WriteRatingTag(TSong& song, int stars) {
  Log::MethodScope scope(QStringLiteral("WriteRatingTag"));
  TagFile tags(song.GetFileName());
  if (!tags.isOpen()) {
    LogUnableToTag(tags);
    return false;
  }
  if (tags.setRatingByte(RatingByteFromStars(stars)) && !tags.save()) {
    LogSaveFailed(song.GetFileName());
    return false;
  }
  song.SetRating(stars);
  return true;
}
