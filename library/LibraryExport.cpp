#include "library/LibraryExport.h"

#include "core/TSong.h"
#include "library/ImportState.h"
#include "library/LibraryFile.h"
#include "library/LibraryTarget.h"
#include "platform/log/Log.h"

namespace LibraryExport {

bool ExportLibrary(const std::vector<const TSong*>& songs, int subLibraryCount, bool libraryComplete) {
  Log::MethodScope scope(QStringLiteral("ExportLibrary"));
  if (!libraryComplete) {
    Log::error(
        QStringLiteral("ExportLibrary: Library not complete, keeping <%1>").arg(LibraryFile::DatabasePath()));
    return false;
  }
  LibraryFile::Writer writer;
  if (subLibraryCount > 1) {
    // Written in pieces of about a megabyte: a library of 100,000 songs is
    // never held as one 16 MB text.
    constexpr qsizetype kPiece = 1 << 20;
    QByteArray piece;
    piece.reserve(kPiece + 4096);
    QString line;  // one buffer for every line: no allocation per song
    line.reserve(512);
    for (const TSong* song : songs) {
      line.resize(0);  // keeps the buffer, where clear() would free it
      if (!LibraryFile::ExportSong(line, song)) continue;
      piece += line.toUtf8();
      if (piece.size() >= kPiece) {
        if (!writer.Write(piece)) return false;
        piece.resize(0);
      }
    }
    if (!writer.Write(piece)) return false;
    if (writer.Written() == 0) {
      // Roots exist but hold no song: the old file is kept only as the backup,
      // so the next start finds no library and scans the roots.
      Log::error(QStringLiteral("ExportLibrary: StoreList is empty... ignoring store"));
      LibraryFile::KeepOnlyAsBackup();
      return false;
    }
  }
  const bool written = writer.Commit();
  if (written) Log::message(QStringLiteral("ExportLibrary: Done"));
  return written;
}

bool ExportLibrary(const LibraryTarget& library, const ImportState& state) {
  return ExportLibrary(library.SongsForExport(), library.SubLibraryCount(), state.libraryComplete);
}

}  // namespace LibraryExport
