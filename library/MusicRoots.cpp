/*
 * Keeps the roots as one list of rows whose position is also the sub-library index, with "All"
 * held at row 0. Load rebuilds the list from the settings store, repairing a missing "All" and
 * asking for missing names, and Save writes it back under numbered keys. The add command is
 * expected to pass CheckNewFolder and CheckNewName before AddRow, which checks nothing itself. The
 * streaming row shares the list but is left out wherever local folders are wanted, through
 * IsLocalRow.
 */
#include "library/MusicRoots.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"
#include "core/Translator.h"
#include "library/MusicRootPos.h"
#include "platform/log/Log.h"

const QString MusicRoots::kAll = QStringLiteral("All");
const QString MusicRoots::kUnknown = QStringLiteral("Unknown");
const QString MusicRoots::kSpotify = QStringLiteral("Spotify");

namespace {
const QString kMusicRootsSection = QStringLiteral("MusicRoots");

// Whether the file holds the key; asked before a read, which writes a missing key's default back.
bool stored(const QString& key) {
  // Without a store the key counts as missing.
  const TPropertyStorage* store = TPropertyStorage::Instance();
  return store && store->Document().hasKey(kMusicRootsSection, key);
}

// Root names are compared folding only A-Z, as the name lists do.
bool sameFolded(const QString& a, const QString& b) {
  // Folding replaces one character by one, so different lengths can't match.
  if (a.size() != b.size()) return false;
  for (int i = 0; i < a.size(); ++i) {
    QChar x = a.at(i), y = b.at(i);
    if (x == y) continue;
    const ushort ux = x.unicode(), uy = y.unicode();
    // 'a' to 'z' lie 32 above 'A' to 'Z': 'm' (109) becomes 'M' (77). Other letters stay as they
    // are, so "é" and "É" differ.
    const ushort fx = (ux >= 'a' && ux <= 'z') ? ushort(ux - 32) : ux;
    const ushort fy = (uy >= 'a' && uy <= 'z') ? ushort(uy - 32) : uy;
    if (fx != fy) return false;
  }
  return true;
}
}  // namespace

// Gives row 0 to a list that was not loaded yet.
MusicRoots::MusicRoots() { rows_.append({kAll, kUnknown, true}); }

void MusicRoots::Load(const NameAsker& askName, bool streamingAccount) {
  rows_.clear();
  const int count = TPropertyStorage::ReadInteger(kMusicRootsSection, QStringLiteral("Count"), 0);
  if (count > kMostRows) {
    Log::error(QStringLiteral("MusicRoots: Count=<%1> - only the first %2 rows are read, %3 skipped")
                   .arg(count)
                   .arg(kMostRows)
                   .arg(count - kMostRows));
  }
  bool rewrite = false;
  bool streamingRow = false;
  int holes = 0;
  // A Count of 300 reads rows 0 to 255 and reports 44 skipped. Zero or a negative Count reads
  // none, and "All" is added after the loop.
  for (int i = 0; i < std::min(count, kMostRows); ++i) {
    const QString n = QString::number(i);
    if (!stored(QStringLiteral("Name_") + n) && !stored(QStringLiteral("Path_") + n)) {
      // A skipped row leaves no gap in rows_: if row 2 is missing, stored row 3 takes index 2.
      ++holes;
      continue;
    }
    QString name = TPropertyStorage::ReadString(kMusicRootsSection, QStringLiteral("Name_") + n, kUnknown);
    const QString path =
        TPropertyStorage::ReadString(kMusicRootsSection, QStringLiteral("Path_") + n, kUnknown);
    const bool checked = TPropertyStorage::ReadString(kMusicRootsSection, QStringLiteral("Checked_") + n,
                                                      QStringLiteral("true")) == QLatin1String("true");
    // The first row read is "All", added when the file lacks it.
    if (rows_.isEmpty() && name != kAll) rows_.append({kAll, kUnknown, true});
    // Of a stored "All" just the check mark is kept; its folder is set to "Unknown" again. If
    // another name came first, "All" was inserted above and that row goes on to become row 1.
    if (rows_.isEmpty() && name == kAll) {
      rows_.append({kAll, kUnknown, checked});
      continue;
    }
    if (name == kUnknown && !ApplicationClosing) {
      name = askName ? askName(path) : QString();
      // Without an answer the number comes from the stored position: i = 3 gives "Root 4".
      if (name.isEmpty()) name = QStringLiteral("Root ") + QString::number(i + 1);
      rewrite = true;
    }
    if (name == kSpotify) streamingRow = true;
    rows_.append({name, path, checked});
  }
  if (holes > 0) Log::error(QStringLiteral("MusicRoots: %1 rows without a name or a folder skipped").arg(holes));
  if (rows_.isEmpty()) rows_.append({kAll, kUnknown, true});
  // Appended last, so the local rows keep their indexes, and unticked until the operator shows it.
  if (!streamingRow && streamingAccount) rows_.append({kSpotify, kSpotify, false});
  // Stores the names just given, so the next start need not ask for them again.
  if (rewrite) Save();
}

void MusicRoots::Save() const {
  // Load reads no further than Count, so keys left over from a longer list do no harm here.
  TPropertyStorage::WriteInteger(kMusicRootsSection, QStringLiteral("Count"), rows_.size());
  for (int i = 0; i < rows_.size(); ++i) {
    const QString n = QString::number(i);
    const MusicRoot& row = rows_.at(i);
    // Load recognizes row 0 by this exact name; under another one it would insert a second "All"
    // before it.
    TPropertyStorage::WriteString(kMusicRootsSection, QStringLiteral("Name_") + n, i == 0 ? kAll : row.name);
    TPropertyStorage::WriteString(kMusicRootsSection, QStringLiteral("Path_") + n, row.path);
    TPropertyStorage::WriteString(kMusicRootsSection, QStringLiteral("Checked_") + n,
                                  row.checked ? QStringLiteral("true") : QStringLiteral("false"));
  }
}

QStringList MusicRoots::RowCaptions() const {
  QStringList captions;
  captions.reserve(rows_.size());
  for (const MusicRoot& row : rows_) captions.append(row.name);
  // Row 0 is stored as "All" but names the browser's "All", which the window
  // shows in its language: under the stored name the import would open a
  // second, empty "All" and the library file would get every song twice.
  if (!captions.isEmpty()) captions[0] = Translate(kAll);
  return captions;
}

bool MusicRoots::IsLocalRow(int index) const {
  return index > 0 && index < rows_.size() && rows_.at(index).path != kSpotify;
}

QStringList MusicRoots::GetRootPaths(bool includeUnchecked) const {
  QStringList paths;
  for (int i = 1; i < rows_.size(); ++i) {
    // Positions in the result are not row indexes: with the rows All, A, Spotify, B, folder B is
    // at 1 here but is row 3. GetRootNames must use the same condition to stay in step.
    if (IsLocalRow(i) && (includeUnchecked || rows_.at(i).checked)) paths.append(rows_.at(i).path);
  }
  return paths;
}

QStringList MusicRoots::GetRootNames(bool includeUnchecked) const {
  QStringList names;
  for (int i = 1; i < rows_.size(); ++i) {
    if (IsLocalRow(i) && (includeUnchecked || rows_.at(i).checked)) names.append(rows_.at(i).name);
  }
  return names;
}

QString MusicRoots::GetRootName(const QString& folder) const {
  // Folders follow the file system: "/x/Music" and "/x/music" are two roots.
  for (const MusicRoot& row : rows_) {
    if (row.path == folder) return row.name;
  }
  return kUnknown;
}

int MusicRoots::RowOfFolder(const QString& folder) const {
  for (int i = 1; i < rows_.size(); ++i) {
    // Returns the row index, which fits the sub-libraries, unlike a position in GetRootPaths.
    if (IsLocalRow(i) && rows_.at(i).path == folder) return i;
  }
  return -1;
}

QString MusicRoots::NormalizedFolder(const QString& folder) {
  // The loop below turns "/media/Music//" into "/media/Music" but leaves "/" whole, since it stops
  // at one character.
  QString result = QDir::fromNativeSeparators(folder);
  while (result.size() > 1 && result.endsWith(QLatin1Char('/'))) result.chop(1);
  return result;
}

QString MusicRoots::CheckNewFolder(const QString& chosen) const {
  const QString folder = NormalizedFolder(chosen);
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
    Log::message(QStringLiteral("AddMusicRoot: Folder=<%1> does not exists!").arg(folder));
    return Translate(QStringLiteral("Directory not found!")) + QStringLiteral(" <") + folder +
           QStringLiteral(">");
  }
  Log::message(QStringLiteral("AddMusicRoot: Checking if folder=<%1/> is already added").arg(folder));
  for (int i = 1; i < rows_.size(); ++i) {
    // The streaming row's path is a word, not a folder to compare with.
    if (!IsLocalRow(i)) continue;
    const QString& existing = rows_.at(i).path;
    // With "/media/Music" present, "/media/Music/Rock" and "/media" are both refused, while
    // "/media/Music2" passes. Nested roots would let one file belong to two of them.
    if (existing == folder || RootHoldsPath(existing, folder) || RootHoldsPath(folder, existing)) {
      Log::message(QStringLiteral("AddMusicRoot: Path already exists"));
      return Translate(QStringLiteral("Path already added! See ")) + QStringLiteral("<") + rows_.at(i).name +
             QStringLiteral(">");
    }
  }
  return QString();
}

bool MusicRoots::IsReservedName(const QString& name) {
  // These names stand for the all-songs list, the streaming songs, an unnamed
  // root and "no root" elsewhere; the separators would break playlist and library lines.
  static const QStringList reserved = {kAll, kSpotify, kUnknown, QStringLiteral("0")};
  for (const QString& word : reserved) {
    // Trimmed and folded, so " all " is refused like "All".
    if (sameFolded(word, name.trimmed())) return true;
  }
  return name.contains(QLatin1String(";;")) || name.contains(QLatin1String("}|{")) ||
         name.contains(QLatin1Char('\r')) || name.contains(QLatin1Char('\n'));
}

QString MusicRoots::CheckNewName(const QString& name) const {
  if (name.trimmed().isEmpty()) {
    Log::message(QStringLiteral("AddMusicRoot: Name empty"));
    return Translate(QStringLiteral("Root name not valid!"));
  }
  for (const MusicRoot& row : rows_) {
    // Compares the name as given, so the caller trims it first. Row 0 takes part, so "all" is
    // reported as existing before the reserved names are looked at.
    if (sameFolded(row.name, name)) {
      Log::message(QStringLiteral("AddMusicRoot: Root name exists"));
      return Translate(QStringLiteral("Root name already exists!"));
    }
  }
  if (IsReservedName(name)) {
    Log::message(QStringLiteral("AddMusicRoot: Root name reserved <%1>").arg(name));
    return Translate(QStringLiteral("Root name not valid!"));
  }
  return QString();
}

void MusicRoots::AddRow(const MusicRoot& root) { rows_.append(root); }

bool MusicRoots::RemoveRow(int index) {
  if (index <= 0 || index >= rows_.size()) return false;
  // Later rows move up by one, so row indexes taken before this call no longer fit them.
  rows_.removeAt(index);
  return true;
}

void MusicRoots::SetChecked(int index, bool checked) {
  // An index outside the list is ignored.
  if (index >= 0 && index < rows_.size()) rows_[index].checked = checked;
}
