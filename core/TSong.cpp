#include "core/TSong.h"

#include <QStringEncoder>
#include <QVarLengthArray>
#include <algorithm>
#include <array>

#include "core/CompanionFiles.h"
#include "core/DisplayNames.h"
#include "core/DrawingHelpers.h"
#include "core/TagTextNeedle.h"
#include "platform/memory/HugePageSlabs.h"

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

TSong::TSong(const QString& title, const QString& artist, const QString& album, const QString& fileName,
             const QString& genre, const QString& year, const QString& track, const QString& category,
             int duration, int rating)
    : category_(category), duration_(duration), rating_(rating) {
  const QString texts[kTextCount] = {fileName,
                                     FormatDisplayName(title),
                                     FormatDisplayName(artist),
                                     FormatDisplayName(album),
                                     genre,
                                     year.size() >= 4 ? year : QString(4 - year.size(), u'0') + year,
                                     track};
  // The buffer is built once, at its final size: each text is encoded straight
  // into it.
  QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
  qsizetype size = 0;
  for (const QString& text : texts) size += encoder.requiredSpace(text.size());
  texts_.resize(size);
  char* out = texts_.data();
  for (int i = 0; i < kTextCount; ++i) {
    out = encoder.appendToBuffer(out, texts[i]);
    if (i < kTextCount - 1) ends_[i] = quint32(out - texts_.constData());
  }
  texts_.truncate(out - texts_.constData());
  texts_.squeeze();
  isAudioFile_ = isAudioExtension(extensionOf(fileName));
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

bool isAudioFileName(QByteArrayView fileName) {
  const qsizetype slash = fileName.lastIndexOf('/');
  const qsizetype dot = fileName.lastIndexOf('.');
  if (dot <= slash) return false;
  const QByteArrayView extension = fileName.sliced(dot);
  const bool ascii = std::all_of(extension.begin(), extension.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  // Case folding may map a letter from outside ASCII onto an ASCII one.
  return ascii ? isAudioExtension(QLatin1StringView(extension))
               : isAudioExtension(QString::fromUtf8(extension));
}
}  // namespace

TSong::TSong(const Utf8Texts& texts, const QString& category, int duration, int rating,
             bool firstLetterToUppercase, bool textsInSlab)
    : category_(category), duration_(duration), rating_(rating) {
  const bool capitals = firstLetterToUppercase;
  const qsizetype yearLength = utf16Length(texts.year);
  const qsizetype yearFill = yearLength < 4 ? 4 - yearLength : 0;
  // Room for the texts as they are plus what formatting may add: ", The" in
  // place of "the " on each display name, zeros before a short year.
  const qsizetype room = texts.fileName.size() + texts.title.size() + texts.artist.size() +
                         texts.album.size() + texts.genre.size() + texts.year.size() + texts.track.size() +
                         3 + yearFill;
  QVarLengthArray<char, 1024> buffer(room);
  char* out = buffer.data();
  const auto copy = [&](QByteArrayView text) { out = std::copy(text.begin(), text.end(), out); };
  const auto end = [&](TextIndex index) { ends_[index] = quint32(out - buffer.data()); };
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
  const qsizetype size = out - buffer.data();
  slabTexts_ = textsInSlab ? HugePageSlabs::Allocate(std::size_t(size)) : nullptr;
  if (slabTexts_ != nullptr) {
    std::copy(buffer.data(), out, static_cast<char*>(slabTexts_));
    texts_ = QByteArray::fromRawData(static_cast<const char*>(slabTexts_), size);
  } else {
    texts_ = QByteArray(buffer.data(), size);
  }
  isAudioFile_ = isAudioFileName(texts.fileName);
}

TSong::~TSong() {
  texts_ = QByteArray();  // nothing views the slab block any more
  HugePageSlabs::Free(slabTexts_);
}

QByteArrayView TSong::Texts::Part(TextIndex index) const {
  const quint32 start = index == 0 ? 0 : ends[index - 1];
  const quint32 end = index == kTextCount - 1 ? quint32(bytes.size()) : ends[index];
  return QByteArrayView(bytes.constData() + start, end - start);
}

TSong::Texts TSong::Snapshot() const {
  Texts texts;
  while (textsLock_.test_and_set(std::memory_order_acquire)) {
  }
  texts.bytes = texts_;  // shared, not copied
  std::copy(std::begin(ends_), std::end(ends_), std::begin(texts.ends));
  textsLock_.clear(std::memory_order_release);
  return texts;
}

QString TSong::Text(TextIndex index) const { return QString::fromUtf8(Snapshot().Part(index)); }

bool TSong::HasFileName(QByteArrayView fileNameUtf8) const {
  return Snapshot().Part(kFileName) == fileNameUtf8;
}

bool TSong::HasArtist(QByteArrayView artistUtf8) const { return Snapshot().Part(kArtist) == artistUtf8; }

bool TSong::TagTextsContain(const TagTextNeedle& needle) const {
  // Neither the first text nor the last: each lies between two ends_.
  static constexpr TextIndex kSearched[] = {kTitle, kArtist, kAlbum, kGenre, kYear};
  // Most tags are answered in place, under the lock, without taking a share
  // of the buffer: a search asks every song of a library, and each share
  // taken and given back is two more locked instructions.
  bool undecided = false;
  while (textsLock_.test_and_set(std::memory_order_acquire)) {
  }
  for (const TextIndex index : kSearched) {
    const std::optional<bool> answer = needle.QuickAnswer(
        QByteArrayView(texts_.constData() + ends_[index - 1], ends_[index] - ends_[index - 1]));
    if (answer == true) {
      textsLock_.clear(std::memory_order_release);
      return true;
    }
    undecided = undecided || !answer;
  }
  textsLock_.clear(std::memory_order_release);
  if (!undecided) return false;
  // A text outside ASCII is decoded, which is not done under the lock.
  const Texts texts = Snapshot();
  for (const TextIndex index : kSearched) {
    if (needle.FoundIn(texts.Part(index))) return true;
  }
  return false;
}

bool TSong::SameFileName(const TSong& other) const {
  return this == &other || other.HasFileName(Snapshot().Part(kFileName));
}

size_t TSong::FileNameHash(size_t seed) const { return qHash(Snapshot().Part(kFileName), seed); }

void TSong::SetText(TextIndex index, const QString& text) {
  const QByteArray encoded = text.toUtf8();
  const Texts current = Snapshot();
  const QByteArrayView old = current.Part(index);
  if (old == encoded) return;
  const qsizetype start = old.data() - current.bytes.constData();
  const qsizetype end = start + old.size();
  // A fresh buffer of exactly the size needed: no slack kept per song.
  QByteArray texts;
  texts.reserve(current.bytes.size() - old.size() + encoded.size());
  texts.append(QByteArrayView(current.bytes).first(start));
  texts.append(encoded);
  texts.append(QByteArrayView(current.bytes).sliced(end));
  const qsizetype shift = encoded.size() - old.size();
  while (textsLock_.test_and_set(std::memory_order_acquire)) {
  }
  texts_.swap(texts);
  for (int i = index; i < kTextCount - 1; ++i) ends_[i] = quint32(ends_[i] + shift);
  textsLock_.clear(std::memory_order_release);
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
  const Texts current = Snapshot();
  if (!current.Part(kFileName).isEmpty() && current.Part(kFileName) != encoded)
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

bool TSong::IsSpotify() const { return category_ == kSpotifyCategory; }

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
