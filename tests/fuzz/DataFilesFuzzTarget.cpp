// Fuzz target for the data folder's line files, read as the player reads them
// at its start. The first byte picks the file: the library (Library.db), the
// play counts and durations (usage.db, duration.db: one reader) or the saved
// queue; the rest is the file.

#include <QByteArray>
#include <QStringList>
#include <cstdint>
#include <cstdlib>

#include "core/FileSizeCaps.h"
#include "jukebox/UsageDbFile.h"
#include "library/ImportSource.h"
#include "library/PlaylistLines.h"
#include "library/SavedQueueLines.h"
#include "platform/files/RegularFile.h"
#include "tests/fuzz/FuzzFile.h"

namespace {

// One root is the beginning of the other as text, so a path under /m/Music also starts with
// /m/Mus. Inputs can thus reach the choice between roots that a bare prefix match would get wrong.
const QStringList kRootPaths = {QStringLiteral("/m/Mus"), QStringLiteral("/m/Music")};
const QStringList kRootNames = {QStringLiteral("Mus"), QStringLiteral("Music")};

void readLibrary(const QByteArray& bytes, bool workers) {
  ImportSource source(FuzzFile(QStringLiteral("Library.db"), bytes));
  ImportChunks::Setup setup;
  setup.rootPaths = kRootPaths;
  setup.rootNames = kRootNames;
  setup.detailedLog = true;
  ImportChunks& chunks = source.StartParsing(setup, workers ? 1 : 0);
  chunks.LineCount();
  for (int i = 0; i < chunks.Count(); ++i) {
    const ImportChunk& chunk = chunks.Take(i);
    for (const ImportedLine& line : chunk.lines) {
      // The lines are views into the source's text, not copies, so each must lie wholly inside it.
      // The abort turns a stray view into a crash the fuzzer records.
      if (line.bytes.data() < source.Text().data() ||
          line.bytes.data() + line.bytes.size() > source.Text().data() + source.Text().size())
        std::abort();
      if (line.song) ImportChunks::LineText(line.bytes);
    }
    // Only after the last use of the chunk's lines, which are held by reference.
    chunks.Release(i);
  }
  // The line reader the library's other readers use, over the same bytes.
  LibraryFile::LineReader reader(bytes);
  QString line;
  std::vector<LibraryFile::LineComplaint> complaints;
  std::optional<LibraryLine> previous;
  while (reader.Next(line)) {
    std::optional<LibraryLine> parsed =
        LibraryFile::ParseLine(line, complaints, previous ? &*previous : nullptr);
    if (parsed && (parsed->title.size() > LibraryFile::kMaxFieldText ||
                   parsed->fileName.size() > LibraryFile::kMaxFieldText))
      std::abort();
    // Replaced only by a line that parsed, so after an unreadable line the next one is still given
    // the last good one. The move comes last because the checks above read parsed.
    if (parsed) previous = std::move(parsed);
  }
}

void readCounts(const QByteArray& bytes, bool keepUnreadable) {
  UsageDbFile::List list;
  UsageDbFile::Read(FuzzFile(QStringLiteral("usage.db"), bytes), list, keepUnreadable);
  if (keepUnreadable) UsageDbFile::SortByCount(list);
  // The results are dropped; the calls are there to run the count reading on every entry.
  for (int i = 0; i < list.Count(); ++i) UsageDbFile::Count(list, i);
}

void readSavedQueue(const QByteArray& bytes) {
  const RegularFile::Result file =
      RegularFile::Read(FuzzFile(QStringLiteral("queue.m3u"), bytes), FileSizeCaps::kPlaylist);
  // The input was just written as an ordinary file, so a failed read counts as a finding,
  // including one refused for exceeding the cap.
  if (!file.read()) std::abort();
  const QStringList lines = PlaylistLines::ReadWithEmptyLines(file.bytes);
  const SavedQueueLines::Sorted sorted = SavedQueueLines::Sort(lines, kRootPaths, kRootNames);
  if (sorted.missingLines.size() > lines.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Without a first byte there is nothing to choose a reader by. A single byte is enough and gives
  // that reader an empty file.
  if (size == 0) return 0;
  const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  // The remainder spreads all byte values over five runs: 7 gives 2, the counts without unreadable
  // lines kept, and 9 gives 4, the saved queue.
  switch (data[0] % 5) {
    case 0:
      readLibrary(bytes, false);
      break;
    case 1:
      readLibrary(bytes, true);
      break;
    case 2:
      readCounts(bytes, false);
      break;
    case 3:
      readCounts(bytes, true);
      break;
    default:
      readSavedQueue(bytes);
      break;
  }
  return 0;
}
