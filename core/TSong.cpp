#include "core/TSong.h"

#include <QHash>
#include <QStringEncoder>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <deque>
#include <mutex>
#include <stdexcept>

#include "core/CompanionFiles.h"
#include "core/DisplayNames.h"
#include "core/DrawingHelpers.h"
#include "core/SongTextBlock.h"
#include "core/TagTextNeedle.h"

namespace {

const QString kSpotifyCategory = QStringLiteral("Spotify");
const QString kNoCover = QStringLiteral("0");

// The extension of the file name with its dot, as written (no copy made).
QStringView extensionOf(const QString& fileName) {
  const qsizetype slash = fileName.lastIndexOf(u'/');
  const qsizetype dot = fileName.lastIndexOf(u'.');
  return dot > slash ? QStringView(fileName).mid(dot) : QStringView();
}

template <typename View>
bool isAudioExtension(View extension) {
  static constexpr std::array<QStringView, 15> kAudio = {u".mp3", u".ogg",  u".wma", u".flac", u".aac",
                                                         u".ac3", u".alac", u".ape", u".m4a",  u".mpc",
                                                         u".ofr", u".spx",  u".tta", u".wav",  u".wv"};
  // The list is ASCII, so ignoring case is comparing the lower-cased extension.
  return std::any_of(kAudio.begin(), kAudio.end(),
                     [&](QStringView audio) { return extension.compare(audio, Qt::CaseInsensitive) == 0; });
}

// The pieces of a file name every companion path is made of.
struct PathParts {
  QString folder;     // D: before the last "/"; "/" for a file in the root; "" for no folder
  QString name;       // the file name after the last "/"
  int extensionSize;  // length of the extension with its dot, 0 for none
};

PathParts splitPath(const QString& fileName) {
  PathParts parts;
  const qsizetype slash = fileName.lastIndexOf(u'/');
  if (slash == 0) {
    parts.folder = QStringLiteral("/");
  } else if (slash > 0) {
    parts.folder = fileName.left(slash);
  }
  parts.name = fileName.mid(slash + 1);
  const qsizetype dot = parts.name.lastIndexOf(u'.');
  parts.extensionSize = dot < 0 ? 0 : int(parts.name.size() - dot);
  return parts;
}

QString joinPath(const QString& folder, const QString& name) {
  if (folder.isEmpty()) return {};  // a streamed song has no folder to look in
  return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

QString folderName(const QString& folder) { return folder.mid(folder.lastIndexOf(u'/') + 1); }

// The cover base of earlier versions, which cut four characters off the name
// whatever its extension. Only for an extension of more than three letters
// does that differ from the real base and name a file earlier versions wrote
// ("Song.flac" gave "Song."); for a shorter one ("x1.wv" gives "x") it would
// name another song's cover, so there is none.
QString legacyBase(const PathParts& parts) {
  return parts.extensionSize > 4 ? parts.name.chopped(4) : QString();
}

QString songBase(const PathParts& parts) { return parts.name.chopped(parts.extensionSize); }

}  // namespace

// With the counters of its shared pointer, a record fills 48 bytes of a slab.
static_assert(sizeof(TSong) <= 32, "a library holds a million records");

TSong::TSong(const QString& title, const QString& artist, const QString& album, const QString& fileName,
             const QString& genre, const QString& year, const QString& track, const QString& category,
             int duration, int rating)
    : duration_(duration), category_(KeptCategory(category)), rating_(qint8(rating)) {
  const QString texts[kTextCount] = {fileName,
                                     FormatDisplayName(title),
                                     FormatDisplayName(artist),
                                     FormatDisplayName(album),
                                     genre,
                                     year.size() >= 4 ? year : QString(4 - year.size(), u'0') + year,
                                     track};
  // Each text is encoded straight into one buffer, which the blocks are made of.
  QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
  qsizetype size = 0;
  for (const QString& text : texts) size += encoder.requiredSpace(text.size());
  QVarLengthArray<char, 1024> buffer(size);
  QByteArrayView views[kTextCount];
  char* out = buffer.data();
  for (int i = 0; i < kTextCount; ++i) {
    char* start = out;
    out = encoder.appendToBuffer(out, texts[i]);
    views[i] = QByteArrayView(start, out - start);
  }
  TakeTexts(views, false, nullptr);
}

namespace {
// Characters of valid UTF-8 as UTF-16 counts them: every byte but the
// continuation bytes, and two for a four-byte sequence.
qsizetype utf16Length(QByteArrayView utf8) {
  qsizetype length = 0;
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) != 0x80) ++length;
    if (byte >= 0xF0) ++length;
  }
  return length;
}

// The extension of a file name's last part (after its folder) is what makes it audio.
bool isAudioFileName(QByteArrayView name) {
  const qsizetype dot = name.lastIndexOf('.');
  if (dot < 0) return false;
  const QByteArrayView extension = name.sliced(dot);
  const bool ascii = std::all_of(extension.begin(), extension.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  // Case folding may map a letter from outside ASCII onto an ASCII one.
  return ascii ? isAudioExtension(QLatin1StringView(extension))
               : isAudioExtension(QString::fromUtf8(extension));
}

// The file name's UTF-8, put back together from its folder and name.
using JoinedName = QVarLengthArray<char, 512>;
void joinName(QByteArrayView folder, QByteArrayView name, JoinedName& joined) {
  joined.resize(folder.size() + name.size());
  std::copy(name.begin(), name.end(), std::copy(folder.begin(), folder.end(), joined.data()));
}

// Where each text lies: block 0 is the folder's, 1 the song's own; the file
// name is part 0 of both.
struct Place {
  int block, part;
};
constexpr Place kPlaces[] = {{0, 0}, {1, 1}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 2}};
constexpr int kFolderParts = 5;
constexpr int kOwnParts = 3;
}  // namespace

TSong::TSong(const Utf8Texts& texts, const QString& category, int duration, int rating,
             bool firstLetterToUppercase, bool textsInSlab, const TSong* folderNeighbour)
    : duration_(duration), category_(KeptCategory(category)), rating_(qint8(rating)) {
  const bool capitals = firstLetterToUppercase;
  const qsizetype yearLength = utf16Length(texts.year);
  const qsizetype yearFill = yearLength < 4 ? 4 - yearLength : 0;
  // Room for the texts as they are plus what formatting may add: ", The" in
  // place of "the " on each display name, zeros before a short year.
  const qsizetype room = texts.fileName.size() + texts.title.size() + texts.artist.size() +
                         texts.album.size() + texts.genre.size() + texts.year.size() + texts.track.size() +
                         3 + yearFill;
  QVarLengthArray<char, 1024> buffer(room);
  QByteArrayView views[kTextCount];
  char* out = buffer.data();
  const char* start = out;
  const auto end = [&](TextIndex index) {
    views[index] = QByteArrayView(start, out - start);
    start = out;
  };
  const auto copy = [&](QByteArrayView text) { out = std::copy(text.begin(), text.end(), out); };
  copy(texts.fileName);
  end(kFileName);
  out += FormatDisplayNameUtf8(texts.title, capitals, out);
  end(kTitle);
  out += FormatDisplayNameUtf8(texts.artist, capitals, out);
  end(kArtist);
  out += FormatDisplayNameUtf8(texts.album, capitals, out);
  end(kAlbum);
  copy(texts.genre);
  end(kGenre);
  out = std::fill_n(out, yearFill, '0');
  copy(texts.year);
  end(kYear);
  copy(texts.track);
  end(kTrack);
  TakeTexts(views, textsInSlab, folderNeighbour);
}

void TSong::TakeTexts(const QByteArrayView (&texts)[kTextCount], bool inSlab, const TSong* folderNeighbour) {
  const QByteArrayView fileName = texts[kFileName];
  const qsizetype folderSize = fileName.lastIndexOf('/') + 1;
  const QByteArrayView folderParts[kFolderParts] = {fileName.first(folderSize), texts[kArtist], texts[kAlbum],
                                                    texts[kGenre], texts[kYear]};
  const QByteArrayView ownParts[kOwnParts] = {fileName.sliced(folderSize), texts[kTitle], texts[kTrack]};
  if (folderNeighbour != nullptr) {
    folderNeighbour->LockTexts();
    if (folderNeighbour->folderTexts_->Holds(folderParts)) {
      folderTexts_ = folderNeighbour->folderTexts_;
      folderTexts_->Hold();
    }
    folderNeighbour->UnlockTexts();
  }
  try {
    if (folderTexts_ == nullptr) folderTexts_ = SongTextBlock::Make(folderParts, inSlab);
    ownTexts_ = SongTextBlock::Make(ownParts, inSlab);
  } catch (...) {
    // No destructor runs for a song not made: the folder's block, maybe shared, is given back here.
    if (folderTexts_ != nullptr) folderTexts_->Release();
    throw;
  }
  isAudioFile_ = isAudioFileName(ownParts[0]);
}

TSong::~TSong() {
  folderTexts_->Release();
  ownTexts_->Release();
}

namespace {
// Categories are few (the sub-libraries and a streaming service's), so each
// text is kept once for the program's life: a song holds its number, not a
// text of its own, and a reference to the text never dangles. The texts are
// found by number without the lock, in chunks that never move once made.
struct KeptCategories {
  static constexpr quint32 kChunk = 4096;
  // 16M texts: more than a settings file within its cap can name roots.
  static constexpr quint32 kChunks = 4096;
  std::mutex lock;
  QHash<QString, quint32> numbers;
  quint32 count = 0;
  std::atomic<std::atomic<const QString*>*> chunks[kChunks] = {};

  const QString* Text(quint32 number) const {
    return chunks[number / kChunk].load(std::memory_order_acquire)[number % kChunk].load(
        std::memory_order_acquire);
  }
};

KeptCategories& keptCategories() {
  static KeptCategories* const kept =
      new KeptCategories;  // never freed: songs may outlive static destruction
  return *kept;
}
}  // namespace

quint32 TSong::KeptCategory(const QString& category) {
  struct Last {
    const QString* text = nullptr;
    quint32 number = 0;
  };
  thread_local Last last;
  if (last.text != nullptr && *last.text == category) return last.number;
  KeptCategories& kept = keptCategories();
  const std::lock_guard<std::mutex> hold(kept.lock);
  auto found = kept.numbers.constFind(category);
  if (found == kept.numbers.cend()) {
    const quint32 number = kept.count;
    if (number == KeptCategories::kChunk * KeptCategories::kChunks)
      throw std::length_error("too many song categories");
    std::atomic<std::atomic<const QString*>*>& chunk = kept.chunks[number / KeptCategories::kChunk];
    if (number % KeptCategories::kChunk == 0)
      chunk.store(new std::atomic<const QString*>[KeptCategories::kChunk](), std::memory_order_release);
    chunk.load(std::memory_order_relaxed)[number % KeptCategories::kChunk].store(new QString(category),
                                                                                 std::memory_order_release);
    found = kept.numbers.insert(category, number);
    ++kept.count;
  }
  last = {kept.Text(*found), *found};
  return *found;
}

const QString& TSong::GetCategory() const {
  return *keptCategories().Text(category_.load(std::memory_order_acquire));
}

void TSong::LockTexts() const {
  while (textsLock_.test_and_set(std::memory_order_acquire)) {
  }
}

TSong::Texts::~Texts() {
  folder_->Release();
  own_->Release();
}

QByteArrayView TSong::Texts::Part(TextIndex index) const {
  const Place place = kPlaces[index];
  return (place.block == 0 ? folder_ : own_)->Part(place.part);
}

QByteArrayView TSong::Texts::Folder() const { return folder_->Part(0); }
QByteArrayView TSong::Texts::Name() const { return own_->Part(0); }

TSong::Texts TSong::Snapshot() const {
  LockTexts();
  folderTexts_->Hold();
  ownTexts_->Hold();
  const SongTextBlock* folder = folderTexts_;
  const SongTextBlock* own = ownTexts_;
  UnlockTexts();
  return Texts(folder, own);
}

QString TSong::Text(TextIndex index) const {
  // Only the block that holds the text is held while it is decoded (the
  // library file's writer asks a million songs for each text); a file name
  // is copied out under the lock where it fits the stack.
  JoinedName joined;
  if (index == kFileName) {
    LockTexts();
    const QByteArrayView folder = folderTexts_->Part(0);
    const QByteArrayView name = ownTexts_->Part(0);
    const bool fits = folder.size() + name.size() <= joined.capacity();
    if (fits) joinName(folder, name, joined);
    UnlockTexts();
    if (!fits) {
      const Texts texts = Snapshot();
      joinName(texts.Folder(), texts.Name(), joined);
    }
    return QString::fromUtf8(joined.data(), joined.size());
  }
  const Place place = kPlaces[index];
  LockTexts();
  const SongTextBlock* block = place.block == 0 ? folderTexts_ : ownTexts_;
  block->Hold();
  UnlockTexts();
  QString text = QString::fromUtf8(block->Part(place.part));
  block->Release();
  return text;
}

bool TSong::HasFileName(QByteArrayView fileNameUtf8) const {
  // Compared in place, under the lock: a file-name index asks this often.
  LockTexts();
  const QByteArrayView folder = folderTexts_->Part(0);
  const QByteArrayView name = ownTexts_->Part(0);
  const bool same = fileNameUtf8.size() == folder.size() + name.size() && fileNameUtf8.startsWith(folder) &&
                    fileNameUtf8.sliced(folder.size()) == name;
  UnlockTexts();
  return same;
}

bool TSong::HasArtist(QByteArrayView artistUtf8) const {
  LockTexts();
  const bool same = folderTexts_->Part(kPlaces[kArtist].part) == artistUtf8;
  UnlockTexts();
  return same;
}

bool TSong::TagTextsContain(const TagTextNeedle& needle) const {
  static constexpr TextIndex kSearched[] = {kTitle, kArtist, kAlbum, kGenre, kYear};
  // Most tags are answered in place, under the lock, without holding the
  // blocks: a search asks every song of a library, and each hold taken and
  // given back is two more locked instructions.
  bool undecided = false;
  LockTexts();
  const SongTextBlock* blocks[] = {folderTexts_, ownTexts_};
  for (const TextIndex index : kSearched) {
    const Place place = kPlaces[index];
    const std::optional<bool> answer = needle.QuickAnswer(blocks[place.block]->Part(place.part));
    if (answer == true) {
      UnlockTexts();
      return true;
    }
    undecided = undecided || !answer;
  }
  UnlockTexts();
  if (!undecided) return false;
  // A text outside ASCII is decoded, which is not done under the lock.
  const Texts texts = Snapshot();
  for (const TextIndex index : kSearched) {
    if (needle.FoundIn(texts.Part(index))) return true;
  }
  return false;
}

void TSong::AppendStoredUtf8(StoredText text, std::string& to) const {
  static constexpr TextIndex kIndexOf[] = {kFileName, kTitle, kArtist, kAlbum, kGenre};
  const TextIndex index = kIndexOf[int(text)];
  // Copied under the lock, as HasFileName compares: no block is held and
  // given back. A failed append must not leave the lock taken.
  LockTexts();
  try {
    if (index == kFileName) {
      const QByteArrayView folder = folderTexts_->Part(0);
      const QByteArrayView name = ownTexts_->Part(0);
      to.append(folder.data(), size_t(folder.size())).append(name.data(), size_t(name.size()));
    } else {
      const Place place = kPlaces[index];
      const QByteArrayView part = (place.block == 0 ? folderTexts_ : ownTexts_)->Part(place.part);
      to.append(part.data(), size_t(part.size()));
    }
  } catch (...) {
    UnlockTexts();
    throw;
  }
  UnlockTexts();
}

void TSong::PrefetchFileName() const {
  LockTexts();
  const SongTextBlock* folder = folderTexts_;
  const SongTextBlock* own = ownTexts_;
  UnlockTexts();
  __builtin_prefetch(folder);
  __builtin_prefetch(own);
}

bool TSong::SameFileName(const TSong& other) const {
  if (this == &other) return true;
  const Texts texts = Snapshot();
  JoinedName joined;
  joinName(texts.Folder(), texts.Name(), joined);
  return other.HasFileName(QByteArrayView(joined.data(), joined.size()));
}

size_t TSong::FileNameHash(size_t seed) const {
  // Joined under the lock only where it fits the stack: nothing is allocated
  // (and nothing can throw) while the lock is held.
  JoinedName joined;
  LockTexts();
  const QByteArrayView folder = folderTexts_->Part(0);
  const QByteArrayView name = ownTexts_->Part(0);
  const bool fits = folder.size() + name.size() <= joined.capacity();
  if (fits) joinName(folder, name, joined);
  UnlockTexts();
  if (!fits) {
    const Texts texts = Snapshot();
    joinName(texts.Folder(), texts.Name(), joined);
  }
  return qHash(QByteArrayView(joined.data(), joined.size()), seed);
}

void TSong::SetText(TextIndex index, const QString& text) {
  const QByteArray encoded = text.toUtf8();
  // Another thread may change this song's texts meanwhile: the new blocks are
  // made from one snapshot and swapped in only while it is still the song's,
  // else made again, so no edit undoes another.
  while (!TrySetText(index, encoded)) {
  }
}

bool TSong::TrySetText(TextIndex index, const QByteArray& encoded) {
  const Texts current = Snapshot();
  QByteArrayView folderParts[kFolderParts];
  QByteArrayView ownParts[kOwnParts];
  for (int i = kFileName + 1; i < kTextCount; ++i) {
    const Place place = kPlaces[i];
    (place.block == 0 ? folderParts : ownParts)[place.part] = current.Part(TextIndex(i));
  }
  folderParts[0] = current.Folder();
  ownParts[0] = current.Name();
  if (index == kFileName) {
    const qsizetype folderSize = QByteArrayView(encoded).lastIndexOf('/') + 1;
    folderParts[0] = QByteArrayView(encoded).first(folderSize);
    ownParts[0] = QByteArrayView(encoded).sliced(folderSize);
  } else {
    const Place place = kPlaces[index];
    (place.block == 0 ? folderParts : ownParts)[place.part] = encoded;
  }
  // Only a block whose texts change is made anew; the folder's stays shared.
  // The snapshot holds its blocks, so they are read without the lock.
  const bool folderSame = current.FolderBlock()->Holds(folderParts);
  const bool ownSame = current.OwnBlock()->Holds(ownParts);
  if (folderSame && ownSame) return true;
  const SongTextBlock* folder = folderSame ? nullptr : SongTextBlock::Make(folderParts, false);
  const SongTextBlock* own = nullptr;
  try {
    if (!ownSame) own = SongTextBlock::Make(ownParts, false);
  } catch (...) {
    if (folder != nullptr) folder->Release();
    throw;
  }
  LockTexts();
  // The snapshot's blocks are held, so an equal pointer is the same block.
  const bool stillCurrent = folderTexts_ == current.FolderBlock() && ownTexts_ == current.OwnBlock();
  if (stillCurrent) {
    if (folder != nullptr) std::swap(folder, folderTexts_);
    if (own != nullptr) std::swap(own, ownTexts_);
  }
  UnlockTexts();
  // The blocks replaced, which a reader may still hold; or the new ones, not taken.
  if (folder != nullptr) folder->Release();
  if (own != nullptr) own->Release();
  return stillCurrent;
}

void TSong::SetTitle(const QString& title) { SetText(kTitle, FormatDisplayName(title)); }
void TSong::SetArtist(const QString& artist) { SetText(kArtist, FormatDisplayName(artist)); }
void TSong::SetAlbum(const QString& album) { SetText(kAlbum, FormatDisplayName(album)); }

void TSong::SetYear(const QString& year) {
  SetText(kYear, year.size() >= 4 ? year : QString(4 - year.size(), u'0') + year);
}

QString TSong::GetShownYear() const {
  const QString year = GetYear();
  return year == QLatin1String("0000") ? QStringLiteral("-") : year;
}

std::atomic<quint64> TSong::fileNameChanges_{0};

void TSong::SetFileName(const QString& fileName) {
  const QByteArray encoded = fileName.toUtf8();
  const QString current = GetFileName();
  if (!current.isEmpty() && current.toUtf8() != encoded)
    fileNameChanges_.fetch_add(1, std::memory_order_acq_rel);
  SetText(kFileName, fileName);
  isAudioFile_ = isAudioExtension(extensionOf(fileName));
  cdgState_ = -1;
}

QString TSong::GetExtension() const { return extensionOf(GetFileName()).toString().toLower(); }

QString TSong::GetCdgFile() const {
  const QString fileName = GetFileName();
  return fileName.chopped(splitPath(fileName).extensionSize) + QStringLiteral(".cdg");
}

QString TSong::GetAlbumCover() const {
  const PathParts parts = splitPath(GetFileName());
  return joinPath(parts.folder, folderName(parts.folder) + QStringLiteral(".jpg"));
}

QString TSong::GetAlbumThumb() const {
  const PathParts parts = splitPath(GetFileName());
  return joinPath(parts.folder, folderName(parts.folder) + QStringLiteral("_thumb.jpg"));
}

QString TSong::GetSongCover() const {
  const PathParts parts = splitPath(GetFileName());
  return joinPath(parts.folder, songBase(parts) + QStringLiteral(".jpg"));
}

QString TSong::GetSongThumb() const {
  const PathParts parts = splitPath(GetFileName());
  return joinPath(parts.folder, songBase(parts) + QStringLiteral("_thumb.jpg"));
}

QString TSong::GetFolderCover() const {
  return joinPath(splitPath(GetFileName()).folder, QStringLiteral("folder.jpg"));
}

QString TSong::GetLegacySongCover() const {
  const PathParts parts = splitPath(GetFileName());
  const QString base = legacyBase(parts);
  return base.isEmpty() ? QString() : joinPath(parts.folder, base + QStringLiteral(".jpg"));
}

QString TSong::GetLegacySongThumb() const {
  const PathParts parts = splitPath(GetFileName());
  const QString base = legacyBase(parts);
  return base.isEmpty() ? QString() : joinPath(parts.folder, base + QStringLiteral("_thumb.jpg"));
}

bool TSong::IsSpotify() const { return GetCategory() == kSpotifyCategory; }

bool TSong::HasCdg() {
  if (cdgState_ == -1) cdgState_ = FindCompanionFile(GetCdgFile()).isEmpty() ? 0 : 1;
  return cdgState_ == 1;
}

QString TSong::GetCoverThumbnail() const {
  const PathParts parts = splitPath(GetFileName());
  if (parts.folder.isEmpty()) return kNoCover;
  TCompanionFiles companions(parts.folder);
  const QString songBaseName = songBase(parts);
  const QString legacyBaseName = legacyBase(parts);
  const QString albumBaseName = folderName(parts.folder);
  const QString songThumb = GetSongThumb();
  const QString albumThumb = GetAlbumThumb();

  // An existing thumbnail is the answer; a full-size cover is the answer once
  // its thumbnail has really been written, else the next candidate is tried.
  auto existing = [&](const QString& name) { return companions.Find(name); };
  auto thumbnailOf = [&](const QString& coverName, const QString& thumbPath) -> QString {
    const QString cover = companions.Find(coverName);
    if (cover.isEmpty()) return {};
    return SaveJpegThumbnail(cover, thumbPath, kThumbnailSize, kThumbnailSize) ? thumbPath : QString();
  };

  QString found = existing(songBaseName + QStringLiteral("_thumb.jpg"));
  if (found.isEmpty()) found = thumbnailOf(songBaseName + QStringLiteral(".jpg"), songThumb);
  if (found.isEmpty() && !legacyBaseName.isEmpty()) {
    found = existing(legacyBaseName + QStringLiteral("_thumb.jpg"));
    if (found.isEmpty()) found = thumbnailOf(legacyBaseName + QStringLiteral(".jpg"), songThumb);
  }
  if (found.isEmpty()) found = existing(albumBaseName + QStringLiteral("_thumb.jpg"));
  if (found.isEmpty()) found = thumbnailOf(albumBaseName + QStringLiteral(".jpg"), albumThumb);
  if (found.isEmpty()) found = thumbnailOf(QStringLiteral("folder.jpg"), albumThumb);
  return found.isEmpty() ? kNoCover : found;
}
