#pragma once
// Empties the whole library or one root's part of it before a rebuild, a root
// deletion or a re-import, after stopping everything that reads it.

class ImportState;
class LibraryCleanUpPartners;
class LibraryScan;
class LibraryTarget;
class TImportThread;

namespace LibraryCleanUp {
// Stops what reads the library and empties every list holding its songs,
// then the whole tree (rootIndex -1) or one root's sub-library (removed or
// kept empty); the random playlist is read again unless a scan refills first.
void CleanUpSongs(int rootIndex, bool remove, LibraryCleanUpPartners& partners);

// The library's part of the clean-up at exit, after ApplicationClosing is set:
// ends and joins a running import and scan (either may be none), then writes
// the library file, which a library left incomplete never overwrites.
// True when the file was written.
bool CleanUpAtExit(TImportThread* importThread, LibraryScan* scan, LibraryTarget& library,
                   ImportState& state);
}  // namespace LibraryCleanUp
