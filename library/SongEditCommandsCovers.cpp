// The cover commands: a picture from a file or from the web cover search
// becomes a song's (or its album's) cover, embedded in the files or written
// beside them with a thumbnail; and cover art removed again.

#include <QFile>
#include <QFileInfo>
#include <exception>

#include "controls/CoverCacheLock.h"
#include "core/CappedImage.h"
#include "core/CompanionFiles.h"
#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/Translator.h"
#include "library/EmbeddedCover.h"
#include "library/LibraryTarget.h"
#include "library/SongEditCommands.h"
#include "library/SongEditWindow.h"
#include "library/TCoverHandler.h"
#include "library/TagAccess.h"
#include "platform/files/SavedFile.h"
#include "platform/log/Log.h"

namespace {
// In milliseconds, so 10 seconds.
constexpr int kCoverBalloonMs = 10000;

// The queue and the browser paint nothing half-changed.
class CoverUpdate {
 public:
  // The queue is held first and let go last, so the two updates nest. Being a scope object, it
  // ends both on an early return or an exception too.
  CoverUpdate(SongEditWindow& window, LibraryTarget& library) : window_(window), library_(library) {
    window_.BeginQueueUpdate();
    library_.BeginUpdate();
  }
  ~CoverUpdate() {
    library_.EndUpdate();
    window_.EndQueueUpdate();
  }

 private:
  SongEditWindow& window_;
  LibraryTarget& library_;
};

// Decides where SetCoverArt puts a picture: into the songs' tags when on, into files of their own
// when off.
bool embeddedCoversShown() { return OptionFlags::isPropertyOn(OptionCaption::kShowEmbeddedCoverImages); }

// Finding no file is no error and is not logged. A file that cannot be deleted is logged, and the
// caller goes on with its next one.
void removeFile(const QString& path) {
  const QString found = FindCompanionFile(path);
  if (!found.isEmpty() && !QFile::remove(found))
    Log::error(QStringLiteral("Unable to delete file <") + found + QStringLiteral(">"));
}
}  // namespace

void SongEditCommands::AddCoverArtClick() {
  Log::MethodScope scope(QStringLiteral("AddCoverArtClick"));
  const TSongPtr song = window_.SelectedSong();
  if (!song) {
    window_.ShowErrorBalloon(Translate(QStringLiteral("Adding cover art...")),
                             Translate(QStringLiteral("Please select a song before adding cover arts.")),
                             kCoverBalloonMs);
    return;
  }
  const QString path = window_.ChooseCoverFile();
  if (path.isEmpty() || !QFileInfo(path).isFile()) return;
  // Read by its own kind, within the picture caps: a huge or broken file gives nothing.
  const QString suffix = QFileInfo(path).suffix().toLower();
  // The suffix was lowered above, so "COVER.JPG" is read as jpg. Any other suffix, "jpeg"
  // included, names no format and passes nullptr.
  const char* format = suffix == QLatin1String("bmp")   ? "bmp"
                       : suffix == QLatin1String("jpg") ? "jpg"
                                                        : nullptr;
  const QImage picture = ReadCappedImageFile(path, format);
  if (picture.isNull()) {
    Log::error(QStringLiteral("AddCoverArtClick: unable to read picture <") + path + QStringLiteral(">"));
    return;
  }
  SetCoverArt(song, picture, false);
}

void SongEditCommands::FindCoverArtClick(CoverScope scope) {
  Log::MethodScope method(QStringLiteral("FindCoverArtClick"));
  const TSongPtr song = window_.SelectedSong();
  if (!song) {
    window_.ShowErrorBalloon(Translate(QStringLiteral("Finding cover art...")),
                             Translate(QStringLiteral("Please select a song first!")), kCoverBalloonMs);
    return;
  }
  try {
    // The song and the mode are noted only after this call, so an exception from it leaves an
    // earlier pending choice as it was.
    window_.FindCover(song->GetArtist(), song->GetAlbum());
    coverFinderSong_ = song;
    coverFinderMode_ = scope == CoverScope::AllSongs ? kCoverForAllSongs : kCoverForSelectedSong;
  } catch (const std::exception& error) {
    Log::error(QStringLiteral("Error finding cover art: ") + QString::fromUtf8(error.what()));
  }
}

void SongEditCommands::StoreChosenCover(bool allSongs) {
  const QImage picture = window_.FoundCover();
  // The picture goes to the song remembered when the search was opened, whatever is selected now.
  // The pending mode is not cleared here; that is ClearCoverChoice's part.
  if (!picture.isNull() && coverFinderSong_) SetCoverArt(coverFinderSong_, picture, allSongs);
}

void SongEditCommands::SetCoverArt(const TSongPtr& song, const QImage& picture, bool allSongs) {
  Log::MethodScope scope(QStringLiteral("SetCoverArt"));
  if (!song || picture.isNull()) return;
  // Encoded and checked first: a picture that cannot be stored leaves the old covers.
  QByteArray cover;
  if (JpegToBuffer(picture, cover) < 0) {
    Log::error(QStringLiteral("SetCoverArt: the picture is too large to store for <") + song->GetFileName() +
               QStringLiteral(">"));
    return;
  }
  // The shape is not kept: a picture of 1000 by 500 becomes 400 by 400.
  const QImage thumbnail =
      picture.scaled(kThumbnailSide, kThumbnailSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const QByteArray thumb = EncodeJpeg(thumbnail);

  // Begun only once the picture has been encoded, and kept to the end of the method, so removing
  // the old covers and storing the new one count as one update.
  CoverUpdate update(window_, library_);
  {
    // This lock has its own block because removeCoverArt below takes the lock itself; it must be
    // free again by then.
    CoverCacheLock lock(covers_);
    covers_.ClearCoverCache();
  }
  // Removal has to come before storing: for an album it deletes the very paths that
  // storeCoverFiles writes.
  removeCoverArt(allSongs ? CoverScope::AllSongs : CoverScope::SelectedSong, song);
  if (!embeddedCoversShown()) {
    storeCoverFiles(song, allSongs, cover, thumb);
    return;
  }
  std::vector<TSongPtr> songs;
  if (allSongs) {
    songs = window_.SongListSongs();
  } else {
    songs.push_back(song);
  }
  for (const TSongPtr& target : songs) {
    // Songs without ID3v2 tags are passed over. The picture itself is handed on here; the JPEG
    // bytes made above go only into cover files.
    if (target && IsId3v2Extension(target->GetExtension())) SetEmbeddedCover(target.get(), &picture);
  }
}

bool SongEditCommands::storeCoverFiles(const TSongPtr& song, bool allSongs, const QByteArray& cover,
                                       const QByteArray& thumb) {
  const QString coverPath = allSongs ? song->GetAlbumCover() : song->GetSongCover();
  const QString thumbPath = allSongs ? song->GetAlbumThumb() : song->GetSongThumb();
  QString reason;
  // The cover goes first: if it fails, no thumbnail is written. If only the thumbnail fails, the
  // new cover stays and the result is still false.
  if (!SavedFile::Save(coverPath, cover, &reason)) {
    Log::error(SavedFile::FailureText(coverPath, reason));
    return false;
  }
  if (!SavedFile::Save(thumbPath, thumb, &reason)) {
    Log::error(SavedFile::FailureText(thumbPath, reason));
    return false;
  }
  return true;
}

void SongEditCommands::RemovecoverartClick(CoverScope scope) {
  TSongPtr song = window_.SelectedSong();
  // Without a selection the album is the one the web cover search was opened for.
  if (!song && scope == CoverScope::AllSongs) song = coverFinderSong_;
  // song may still be null here; removeCoverArt then does nothing.
  removeCoverArt(scope, song);
}

void SongEditCommands::removeCoverArt(CoverScope scope, const TSongPtr& song) {
  Log::MethodScope method(QStringLiteral("Removecoverart1Click"));
  if (!song) return;
  {
    // Held while covers are deleted and released before the repaint below.
    CoverCacheLock lock(covers_);
    if (scope == CoverScope::AllSongs) {
      Log::message(QStringLiteral("Remove cover art from all songs in <") + song->GetAlbumCover() +
                   QStringLiteral(">"));
      // The covers of the listed songs go first, then the three files whose paths come from the
      // given song alone.
      for (const TSongPtr& listed : window_.SongListSongs()) {
        if (listed) covers_.DeleteSongCovers(listed);
      }
      removeFile(song->GetAlbumCover());
      removeFile(song->GetAlbumThumb());
      removeFile(song->GetFolderCover());
    } else {
      Log::message(QStringLiteral("Remove cover art from song=<") + song->GetFileName() +
                   QStringLiteral(">"));
      covers_.DeleteSongCovers(song);
    }
  }
  window_.RepaintLibrary();
}
