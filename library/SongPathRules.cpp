#include "library/SongPathRules.h"

#include "library/MusicRootPos.h"

namespace {

// Folder names taken from a path are cut at this length, as long stored
// paths always were.
constexpr int kMaxPathPart = 999;

const QString kUnknown = QStringLiteral("Unknown");

// The folder of path relative to rootPath ("" for a file in the root folder
// itself); false when the root does not hold the path.
bool RelativeFolder(const QString& path, const QString& rootPath, QString& folder) {
  if (rootPath.isEmpty() || !RootHoldsPath(rootPath, path)) return false;
  const QString within = PathWithinRoot(rootPath, path).mid(1);  // without the leading "/"
  const int lastSlash = within.lastIndexOf(QLatin1Char('/'));
  folder = lastSlash < 0 ? QString() : within.left(lastSlash).left(kMaxPathPart);
  return true;
}

QString WithoutExtension(const QString& fileName) {
  return fileName.left(fileName.size() - LowerExtension(fileName).size());
}

}  // namespace

QString FileNamePart(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

QString LowerExtension(const QString& fileName) {
  const int dot = fileName.lastIndexOf(QLatin1Char('.'));
  if (dot < 0 || fileName.indexOf(QLatin1Char('/'), dot) >= 0) return QString();
  return fileName.mid(dot).toLower();
}

PathArtistAlbum FillMissingFromPath(const QString& path, const QString& rootPath, const QString& taggedArtist,
                                    const QString& taggedAlbum, const KindNameFn& kindName) {
  PathArtistAlbum result{taggedArtist, taggedAlbum};
  if (!result.artist.isEmpty() && !result.album.isEmpty()) return result;

  QString folder;
  QString source;  // the text the names are cut from
  if (!RelativeFolder(path, rootPath, folder)) {
    source = kUnknown;
  } else if (folder.isEmpty()) {
    // A file in the root folder: "Artist - Album.mp3", or nothing to go by.
    const QString fileName = FileNamePart(path);
    const int dash = fileName.indexOf(QLatin1Char('-'));
    if (dash < 0) {
      source = kUnknown;
    } else {
      if (result.artist.isEmpty()) result.artist = fileName.left(dash).trimmed();
      if (result.album.isEmpty()) {
        QString album = WithoutExtension(fileName).mid(dash + 1, kMaxPathPart).trimmed();
        const int further = album.indexOf(QLatin1Char('-'));
        if (further >= 0) album = album.left(further).trimmed();
        result.album = album;
      }
      return result;
    }
  } else {
    source = folder;
  }

  const int slash = source.indexOf(QLatin1Char('/'));
  if (slash >= 0) {
    // Artist/Album, where the album may hold further folders (Album/CD1).
    if (result.artist.isEmpty()) result.artist = source.left(slash).trimmed();
    if (result.album.isEmpty()) result.album = source.mid(slash + 1, kMaxPathPart).trimmed();
  } else if (!source.isEmpty() && source != QLatin1String("0")) {
    if (result.artist.isEmpty()) result.artist = source;
    if (result.album.isEmpty()) result.album = kindName();
  }
  return result;
}

PathArtistAlbum ArtistAlbumFromPath(const QString& path, const QString& rootPath,
                                    const KindNameFn& kindName) {
  PathArtistAlbum result;
  QString source;
  int split = -1;
  if (!RelativeFolder(path, rootPath, source)) {
    source = kUnknown;
  } else if (source.isEmpty()) {
    source = WithoutExtension(FileNamePart(path));
    split = source.indexOf(QLatin1Char('-'));
  } else {
    split = source.indexOf(QLatin1Char('/'));
  }
  if (split >= 0) {
    result.artist = source.left(split);
    result.album = source.mid(split + 1, kMaxPathPart);
  } else if (!source.isEmpty() && source != QLatin1String("0")) {
    result.artist = source;
  }
  if (result.album.isEmpty() || result.album == QLatin1String("0")) result.album = kindName();
  return result;
}
