#include "library/SongFromFile.h"

#include <QFileInfo>
#include <exception>

#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/Translator.h"
#include "library/DurationCache.h"
#include "library/LibraryFile.h"
#include "library/MusicRootPos.h"
#include "library/MusicRoots.h"
#include "library/SongKindNames.h"
#include "library/SongPathRules.h"
#include "library/TagAccess.h"
#include "platform/log/Log.h"
#include "platform/tags/TagFile.h"

namespace {

// What the tags (or the path) give, before the record is made.
struct SongFields : SongTags {
  int rating = 0;
  int measuredSeconds = 0;
};

QString KindName(const TSong& song, const SongFileContext& context) {
  QString kind;
  if (!song.IsAudio()) {
    kind = QStringLiteral("Videos");
  } else {
    kind = QFileInfo::exists(song.GetCdgFile()) ? QStringLiteral("Karaoke") : QStringLiteral("Songs");
  }
  return context.kindNames ? context.kindNames->KindName(kind) : kind;
}

// The program's translation, section "Other".
class TranslatedKindNames final : public SongKindNames {
 public:
  QString KindName(const QString& english) const override {
    return Translate(QStringLiteral("Other"), english);
  }
};

// The file name without its extension.
QString Stem(const QString& path) {
  const QString fileName = FileNamePart(path);
  return fileName.left(fileName.size() - LowerExtension(fileName).size());
}

// Reads the tag fields; false when the file could not be opened (logged).
// TagFile holds TagLibMutex, shared, only for this read: the rules that
// follow may ask the disk and the translation and need no lock.
bool ReadTags(const QString& path, bool wantLength, const std::atomic<bool>* stop, SongFields& fields) {
  TagFile tags(path, TagFile::Access::Read, stop);
  if (!tags.isOpen()) {
    Log::error(QStringLiteral("Unable to tag file=<") + path + QStringLiteral(">"));
    Log::message(QStringLiteral("Tags: ") + tags.error() + QStringLiteral(" <") + path + QStringLiteral(">"));
    return false;
  }
  fields.artist = tags.artist();
  fields.album = tags.album();
  fields.title = tags.title();
  fields.genre = tags.genre();
  fields.year = QString::number(tags.year());
  fields.rating = StarsFromRatingByte(tags.ratingByte());
  if (wantLength) fields.measuredSeconds = tags.lengthSeconds();
  fields.track = TrackText(tags.track());
  // The library file keeps no longer texts: a song filed with one would lose
  // it at the next start.
  bool cut = false;
  for (QString* text : {&fields.artist, &fields.album, &fields.title, &fields.genre}) {
    cut |= LibraryFile::CutField(*text);
  }
  if (cut) {
    Log::error(
        QStringLiteral("Tags: Text cut to %1 characters <%2>").arg(LibraryFile::kMaxFieldText).arg(path));
  }
  return true;
}

void CompleteTaggedFields(const QString& path, const QString& rootPath, const KindNameFn& kindName,
                          SongFields& fields) {
  if (fields.genre.isEmpty() || fields.genre == QLatin1String("0")) fields.genre = QStringLiteral("Other");
  const PathArtistAlbum names = FillMissingFromPath(path, rootPath, fields.artist, fields.album, kindName);
  fields.artist = names.artist;
  fields.album = names.album;
  if (fields.title.isEmpty()) fields.title = Stem(path);
  if (fields.year == QLatin1String("0")) fields.year.clear();
}

void PathFields(const QString& path, const QString& rootPath, const KindNameFn& kindName,
                SongFields& fields) {
  const PathArtistAlbum names = ArtistAlbumFromPath(path, rootPath, kindName);
  fields.artist = names.artist;
  fields.album = names.album;
  Log::message(QStringLiteral("None ID3: Artist <") + fields.artist + QStringLiteral(">, Album <") +
               fields.album + QStringLiteral(">"));
  fields.title = Stem(path);
}

}  // namespace

SongFileContext PlayerSongFileContext(const MusicRoots& roots, DurationCache* durations) {
  SongFileContext context;
  context.durations = durations;
  context.useTags = OptionFlags::isPropertyOn(OptionCaption::kUseId3TagsIfAvailable);
  context.rootPaths = roots.GetRootPaths(true);
  context.rootNames = roots.GetRootNames(true);
  static const TranslatedKindNames kindNames;
  context.kindNames = &kindNames;
  return context;
}

QString TrackText(unsigned track) {
  if (track == 0) return QStringLiteral("??. ");
  return (track < 10 ? QStringLiteral("0") : QString()) + QString::number(track) + QStringLiteral(". ");
}

TSongPtr CreateSongFromFile(const QString& path, const QString& rootPath, const QString& rootName,
                            const SongFileContext& context) {
  try {
    QString root = rootPath;
    QString category = rootName;
    if (rootPath == QLatin1String("0")) {
      const int index = GetMusicRootPos(path, context.rootPaths);
      root = index >= 0 ? context.rootPaths.at(index) : QString();
      category = index >= 0 && index < context.rootNames.size() ? context.rootNames.at(index) : QString();
    }
    // The record derives the extension and the audio flag from the file name;
    // this one answers for them, so the rules below keep no second list of
    // audio extensions. The song itself is made once all its fields are known,
    // in one piece rather than text by text.
    const TSong named(QString(), QString(), QString(), path, QString(), QString(), QString(), category, 0, 0);
    const KindNameFn kindName = [&] { return KindName(named, context); };

    const int cached = context.durations ? context.durations->CachedSeconds(path) : -1;
    SongFields fields;
    const bool tagged = context.useTags && IsTagCapableExtension(named.GetExtension()) &&
                        ReadTags(path, cached < 0, context.stop, fields);
    if (tagged) {
      CompleteTaggedFields(path, root, kindName, fields);
    } else {
      PathFields(path, root, kindName, fields);
    }

    int duration = 0;
    if (cached >= 0) {
      duration = cached;
    } else if (fields.measuredSeconds > 0) {
      duration = fields.measuredSeconds;
      if (context.durations) context.durations->AddSeconds(path, duration);
    }
    return std::make_shared<TSong>(fields.title, fields.artist, fields.album, path, fields.genre, fields.year,
                                   fields.track, category, duration, fields.rating);
  } catch (const std::exception& e) {
    Log::error(QStringLiteral("Unable to free tagFile(") + path + QStringLiteral(") ") +
               QString::fromUtf8(e.what()));
  } catch (...) {
    Log::error(QStringLiteral("Unable to free tagFile(") + path + QStringLiteral(")"));
  }
  return nullptr;
}
