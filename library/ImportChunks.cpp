#include "library/ImportChunks.h"

#include <cstring>
#include <exception>

#include "library/LibraryCategories.h"
#include "library/MusicRootPos.h"
#include "platform/memory/MapInPages.h"
#include "platform/memory/SlabAllocator.h"
#include "platform/text/TextCodec.h"

namespace {
// The end of the line starting at start, and where the next one starts: a
// line ends at its first LF or CR, and CR LF is one line end.
const char* lineEnd(const char* start, const char* end, const char** next) {
  const char* lf = static_cast<const char*>(std::memchr(start, '\n', size_t(end - start)));
  const char* cr = static_cast<const char*>(std::memchr(start, '\r', size_t((lf ? lf : end) - start)));
  const char* stop = cr ? cr : lf;
  if (!stop) {
    *next = end;
    return end;
  }
  *next = stop + ((cr && cr + 1 < end && cr[1] == '\n') ? 2 : 1);
  return stop;
}

// Room for the lines of a chunk: library lines are rarely shorter.
size_t linesRoom(const ImportChunk& chunk) { return size_t((chunk.end - chunk.begin) / 120 + 1); }

// Consecutive lines mostly share a root, so the last root is tried first. That
// shortcut is only sound when no root lies inside another one.
bool rootsNested(const QStringList& roots) {
  for (const QString& a : roots) {
    for (const QString& b : roots) {
      if (&a != &b && RootHoldsPath(a, b)) return true;
    }
  }
  return false;
}

// A song and its texts in the parsing thread's huge-page slab: the fresh heap
// pages a library's worth of songs would take cost the import more than its
// parse. From the heap where no slab block can be had.
// The song of the line before shares the texts of its folder with this one
// where they are the same.
TSongPtr makeSong(const TSong::Utf8Texts& texts, const QString& category, int duration, int rating,
                  bool firstLetterToUppercase, const std::vector<ImportedLine>& lines) {
  const TSong* neighbour = lines.size() >= 2 ? lines[lines.size() - 2].song.get() : nullptr;
  if (HugePageSlabs::Enabled()) {
    try {
      return std::allocate_shared<TSong>(SlabAllocator<TSong>(), texts, category, duration, rating,
                                         firstLetterToUppercase, true, neighbour);
    } catch (const std::bad_alloc&) {
      // No slab to be had: the heap may still have room.
    }
  }
  return std::make_shared<TSong>(texts, category, duration, rating, firstLetterToUppercase, false, neighbour);
}

}  // namespace

// The category texts of the lines before: an album's songs follow one
// another, so the text made for one line mostly serves the next ones too.
struct LineMemo {
  struct Text {
    QByteArrayView raw;  // the field as read
    QString text;        // the song's text made from it
    bool set = false;
  };
  Text artist, album, genre, year;
  int root = 0;
  void Forget() { artist.set = album.set = genre.set = year.set = false; }
};

namespace {
// The song's texts for GetCategoriesOf, each made once per distinct field.
struct MemoTexts {
  const TSong& song;
  const LibraryLineUtf8& line;
  LineMemo& memo;
  static QString Of(LineMemo::Text& memo, QByteArrayView raw, const TSong& song,
                    QString (TSong::*get)() const) {
    if (!memo.set || memo.raw != raw) {
      memo.raw = raw;
      memo.text = (song.*get)();
      memo.set = true;
    }
    return memo.text;
  }
  QString Artist() { return Of(memo.artist, line.artist, song, &TSong::GetArtist); }
  QString Album() { return Of(memo.album, line.album, song, &TSong::GetAlbum); }
  QString Genre() { return Of(memo.genre, line.genre, song, &TSong::GetGenre); }
  QString Year() { return Of(memo.year, line.year, song, &TSong::GetYear); }
};
}  // namespace

ImportChunks::ImportChunks(QByteArrayView bytes, Setup setup, int workers)
    : bytes_(bytes), setup_(std::move(setup)) {
  useMemo_ = !rootsNested(setup_.rootPaths);
  for (const QString& root : setup_.rootPaths) {
    QByteArray prefix = root.toUtf8();
    if (!prefix.isEmpty() && !prefix.endsWith('/')) prefix += '/';
    rootPrefixes_.push_back(std::move(prefix));
  }
  // Chunks end after a line end, so none holds a piece of another's line.
  const char* begin = bytes_.data();
  const char* end = begin + bytes_.size();
  for (const char* at = begin; at < end;) {
    const char* target = at + std::min<qsizetype>(kChunkBytes, end - at);
    const char* next = end;
    if (target < end) {
      const char* stop = target - 1;  // a line end here closes the chunk at target
      while (stop < end && *stop != '\n' && *stop != '\r') ++stop;
      next = stop == end ? end : stop + ((*stop == '\r' && stop + 1 < end && stop[1] == '\n') ? 2 : 1);
    }
    ImportChunk chunk;
    chunk.begin = at - begin;
    chunk.end = next - begin;
    chunks_.push_back(std::move(chunk));
    at = next;
  }
  ready_.assign(chunks_.size(), kWaiting);
  lineCounts_.assign(chunks_.size(), 0);
  // Parsing them all, each worker makes the line lists of its chunks itself.
  ahead_ = setup_.parseAll ? Count() : kAhead;
  // The line lists of the first chunks come from here and pass on to later
  // chunks as chunks are released: the lists are made once instead of once
  // per chunk.
  // Their pages are mapped in here at once, not one fault at a time by the workers.
  for (int i = 0; i < (setup_.parseAll ? 0 : std::min(Count(), kAhead)); ++i) {
    std::vector<ImportedLine>& lines = chunks_[size_t(i)].lines;
    lines.reserve(linesRoom(chunks_[size_t(i)]));
    MapInPages(lines.data(), lines.capacity() * sizeof(ImportedLine));
  }
  workers = std::max(0, std::min(workers, Count() - 1));
  for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
}

ImportChunks::~ImportChunks() {
  Stop();
  for (std::thread& worker : workers_) worker.join();
}

void ImportChunks::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopped_.store(true, std::memory_order_relaxed);
  }
  parsed_.notify_all();
}

bool ImportChunks::Claim(int index) {
  int expected = index;
  return nextUnclaimed_.compare_exchange_strong(expected, index + 1);
}

void ImportChunks::CountChunks() {
  for (int index; (index = nextToCount_.fetch_add(1)) < Count();) {
    const ImportChunk& chunk = chunks_[size_t(index)];
    const char* end = bytes_.data() + chunk.end;
    qsizetype lines = 0;
    for (const char* at = bytes_.data() + chunk.begin; at < end; ++lines) lineEnd(at, end, &at);
    {
      std::lock_guard lock(mutex_);
      lineCounts_[size_t(index)] = lines;
      ++counted_;
    }
    parsed_.notify_all();
  }
}

qsizetype ImportChunks::LineCount() {
  CountChunks();
  std::unique_lock lock(mutex_);
  parsed_.wait(lock, [&] { return counted_ == Count(); });
  qsizetype lines = 0;
  for (const qsizetype count : lineCounts_) lines += count;
  return lines;
}

void ImportChunks::Work() {
  // Counting first: the import waits for the count before it files anything.
  CountChunks();
  while (!stopped_.load(std::memory_order_relaxed)) {
    const int index = nextUnclaimed_.fetch_add(1);
    if (index >= Count()) return;
    {
      // At most ahead_ chunks beyond the last one filed: its line list comes
      // with the release of an earlier chunk.
      std::unique_lock lock(mutex_);
      parsed_.wait(lock,
                   [&] { return index < released_ + ahead_ || stopped_.load(std::memory_order_relaxed); });
      if (stopped_.load(std::memory_order_relaxed)) return;
    }
    ParseClaimed(index);
  }
}

void ImportChunks::ParseClaimed(int index) {
  // A chunk that could not be parsed ahead (out of memory) is parsed again by
  // Take, where a failure reaches the import.
  char state = kParsed;
  try {
    Parse(chunks_[size_t(index)]);
  } catch (...) {
    state = kFailed;
  }
  {
    std::lock_guard lock(mutex_);
    ready_[size_t(index)] = state;
  }
  parsed_.notify_all();
}

bool ImportChunks::ParseOneAhead(int index) {
  const int next = nextUnclaimed_.load();
  if (next >= Count() || next >= index + ahead_ || !Claim(next)) return false;
  ParseClaimed(next);
  return true;
}

ImportChunk& ImportChunks::Take(int index) {
  ImportChunk& chunk = chunks_[size_t(index)];
  if (Claim(index)) {
    Parse(chunk);
    return chunk;
  }
  // While a worker parses this chunk, the importing thread parses one further
  // on rather than sit idle: with few cores it is half the parsing power.
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (ready_[size_t(index)] != kWaiting) break;
    }
    if (!ParseOneAhead(index)) break;
  }
  std::unique_lock lock(mutex_);
  parsed_.wait(lock, [&] { return ready_[size_t(index)] != kWaiting; });
  if (ready_[size_t(index)] == kFailed) {
    lock.unlock();
    chunk.lines.clear();
    chunk.complaints.clear();
    Parse(chunk);
  }
  return chunk;
}

void ImportChunks::Release(int index) {
  ImportChunk& chunk = chunks_[size_t(index)];
  std::vector<LibraryFile::LineComplaint>().swap(chunk.complaints);
  std::vector<QString>().swap(chunk.notes);
  {
    std::lock_guard lock(mutex_);
    released_ = index + 1;
    // Handed on with its lines still in it: whoever parses the later chunk
    // clears them, so dropping their texts, which the workers made, does not
    // hold up the filing.
    if (index + ahead_ < Count()) chunks_[size_t(index + ahead_)].lines = std::move(chunk.lines);
  }
  // Parsed all at once, every chunk has a list of its own, mapped for it
  // alone: they go with this object, after the filing, instead of one
  // unmapping (which stops every core of the process) per chunk during it.
  if (!setup_.parseAll) std::vector<ImportedLine>().swap(chunk.lines);
  parsed_.notify_all();
}

void ImportChunks::Parse(ImportChunk& chunk) {
  chunk.lines.clear();  // those of the chunk that handed its list on
  chunk.notes.clear();
  // Counted already, the list takes its lines exactly: the guess from the
  // size leaves room that is mapped in (and zeroed) all the same.
  qsizetype counted = 0;
  {
    std::lock_guard lock(mutex_);
    counted = lineCounts_[size_t(&chunk - chunks_.data())];
  }
  chunk.lines.reserve(counted > 0 ? size_t(counted) : linesRoom(chunk));
  const char* begin = bytes_.data() + chunk.begin;
  const char* end = bytes_.data() + chunk.end;
  LineMemo memo;
  for (const char* at = begin; at < end;) {
    if (stopped_.load(std::memory_order_relaxed)) return;
    const char* next = nullptr;
    const char* stop = lineEnd(at, end, &next);
    ParseLine(QByteArrayView(at, stop - at), chunk, memo);
    at = next;
  }
  std::vector<ImportedLine>& lines = chunk.lines;
  for (size_t first = 0; first < lines.size();) {
    size_t end = first + 1;
    if (lines[first].song) {
      const QString root = lines[first].song->GetCategory();
      while (end < lines.size() && lines[end].song && lines[end].category == lines[first].category &&
             lines[end].subCategory == lines[first].subCategory && lines[end].song->GetCategory() == root) {
        ++end;
      }
      lines[first].run = int(end - first);
    }
    first = end;
  }
}

int ImportChunks::RootOf(QByteArrayView fileName, int& memo) const {
  // As RootHoldsPath: the path goes on after the root's "/".
  const auto holds = [&](const QByteArray& prefix) {
    return !prefix.isEmpty() && fileName.size() > prefix.size() && fileName.startsWith(prefix);
  };
  if (useMemo_ && memo >= 0 && holds(rootPrefixes_[size_t(memo)])) return memo;
  for (size_t i = 0; i < rootPrefixes_.size(); ++i) {
    if (holds(rootPrefixes_[i])) {
      memo = int(i);
      return int(i);
    }
  }
  return -1;
}

QString ImportChunks::LineText(QByteArrayView bytes) {
  return LibraryFile::IsValidUtf8(bytes.data(), bytes.size())
             ? QString::fromUtf8(bytes)
             : TextCodec::decodeWindows1252(QByteArray::fromRawData(bytes.data(), bytes.size()));
}

void ImportChunks::ParseLine(QByteArrayView bytes, ImportChunk& chunk, LineMemo& memo) {
  ImportedLine& line = chunk.lines.emplace_back();
  line.bytes = bytes;
  const size_t complaintsBefore = chunk.complaints.size();
  const bool utf8 = LibraryFile::IsValidUtf8(bytes.data(), bytes.size());
  line.windows1252 = !utf8;
  QString note;
  try {
    if (utf8 && bytes.size() <= LibraryFile::kMaxFieldText) {
      const std::optional<LibraryLineUtf8> parsed = LibraryFile::ParseLineUtf8(bytes, chunk.complaints);
      const int root = parsed ? RootOf(parsed->fileName, memo.root) : -1;
      if (root >= 0) {
        if (setup_.detailedLog) note = QString::fromUtf8(parsed->title);
        line.song = makeSong(TSong::Utf8Texts{parsed->title, parsed->artist, parsed->album, parsed->fileName,
                                              parsed->genre, parsed->year, parsed->track},
                             setup_.rootNames.at(root), parsed->duration, parsed->rating,
                             setup_.firstLetterToUppercase, chunk.lines);
        line.song->GainFactor = parsed->gainFactor;
        MemoTexts texts{*line.song, *parsed, memo};
        GetCategoriesOf(setup_.sortMode, line.category, line.subCategory, texts);
      }
    } else {
      // Old Windows-1252 lines and lines long enough to be cut take the way of text.
      memo.Forget();
      const QString text =
          utf8 ? QString::fromUtf8(bytes)
               : TextCodec::decodeWindows1252(QByteArray::fromRawData(bytes.data(), bytes.size()));
      const std::optional<LibraryLine> parsed = LibraryFile::ParseLine(text, chunk.complaints);
      const int root = parsed ? RootOf(parsed->fileName.toUtf8(), memo.root) : -1;
      if (root >= 0) {
        if (setup_.detailedLog) note = parsed->title;
        // Made from UTF-8 as well, so the display names follow the set-up too.
        const QByteArray title = parsed->title.toUtf8(), artist = parsed->artist.toUtf8(),
                         album = parsed->album.toUtf8(), fileName = parsed->fileName.toUtf8(),
                         genre = parsed->genre.toUtf8(), year = parsed->year.toUtf8(),
                         track = parsed->track.toUtf8();
        line.song = makeSong(TSong::Utf8Texts{title, artist, album, fileName, genre, year, track},
                             setup_.rootNames.at(root), parsed->duration, parsed->rating,
                             setup_.firstLetterToUppercase, chunk.lines);
        line.song->GainFactor = parsed->gainFactor;
        GetCategories(setup_.sortMode, line.category, line.subCategory, *line.song);
      }
    }
  } catch (const std::exception& error) {
    line.song.reset();
    note = QStringLiteral("Error importing library record <%1>: %2")
               .arg(LineText(bytes), QString::fromUtf8(error.what()));
  }
  line.complaints = int(chunk.complaints.size() - complaintsBefore);
  if (!note.isEmpty()) {
    line.noted = true;
    chunk.notes.push_back(std::move(note));
  }
}
