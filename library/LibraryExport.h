#pragma once
// Writes "Library.db" from the songs of the library browser, keeping the
// previous file as "Library.backup".

#include <vector>

class ImportState;
class LibraryTarget;
class TSong;

namespace LibraryExport {

// songs: every song of sub-libraries 1 to n-1 in tree order (sub-library,
// row, sub-item, filing order); subLibraryCount: n. An incomplete library
// (an import or first scan that did not finish) is never written.
// Returns true when a new file was written.
bool ExportLibrary(const std::vector<const TSong*>& songs, int subLibraryCount, bool libraryComplete);
// The same from the library browser's tree, complete as the import state says.
bool ExportLibrary(const LibraryTarget& library, const ImportState& state);

}  // namespace LibraryExport
