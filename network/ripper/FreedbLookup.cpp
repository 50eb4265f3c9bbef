/*
 * Takes a disc id and its offsets and ends by handing a parsed record to the target. With a local
 * folder, the scanner's signals collect matching entries one file at a time, and the end signal
 * decides between taking one, asking the user and turning to the server. The server road is two
 * requests: a query that names a category and id, then a read of that record. Both roads meet in
 * HandleDiscReply, which keeps the accepted text so that it can be parsed again.
 */
#include "network/ripper/FreedbLookup.h"

#include <QDir>
#include <QFileInfo>

#include "network/ripper/DiscId.h"
#include "network/ripper/DiscRecordParser.h"
#include "network/ripper/EntryChooser.h"
#include "network/ripper/FreedbLookupTarget.h"
#include "network/ripper/FreedbText.h"
#include "network/ripper/LocalFreedbFile.h"
#include "platform/log/Log.h"

FreedbLookup::FreedbLookup(FreedbLookupTarget& target, const QString& localDatabase, QObject* parent)
    : QObject(parent), target_(target), localDatabase_(localDatabase) {
  // The scanner emits from its own thread while this object lives in another, so these connections
  // are queued. The slots therefore touch matches_ and the search fields without a lock.
  connect(&scanner_, &LocalDbScanner::LocalDBScanFileFound, this, &FreedbLookup::LocalDBScanFileFound);
  connect(&scanner_, &LocalDbScanner::LocalDBScanReady, this, &FreedbLookup::LocalDBScanReady);
}

FreedbLookup::~FreedbLookup() = default;

void FreedbLookup::GetSites() {
  const FreedbReply reply = client_.Get(target_.SelectedServer(), QStringLiteral("sites"));
  if (!reply.succeeded) {
    Log::message(QStringLiteral("Ripper->GetSites: Error <%1>").arg(reply.error));
  } else {
    Log::message(QStringLiteral("Ripper->GetSites: Reply <%1>").arg(reply.text));
    if (FreedbText::SplitWords(reply.text).value(0) == QLatin1String("210")) {
      QStringList rows;
      for (const QString& line : FreedbText::LinesAfterFirst(reply.text)) {
        const QStringList words = FreedbText::SplitWords(line);
        // The list's closing line is a single dot, one word, so this test also ends the loop
        // there.
        if (words.size() < 3) break;
        if (words[1] != QLatin1String("http")) continue;
        const QString row = words[0] + QLatin1Char(':') + words[2];
        Log::message(QStringLiteral("Ripper->GetSites: Adding <%1>").arg(row));
        rows.append(row);
      }
      // A list without any http mirror would leave no server to ask: the old rows stay.
      if (!rows.isEmpty()) target_.SetServers(rows);
    }
  }
  Log::message(QStringLiteral("Ripper->GetSites: Done"));
}

void FreedbLookup::Start(int discId, const CdToc& toc) {
  discId_ = discId;
  toc_ = toc;
  if (localDatabase_.isEmpty() || !QFileInfo(localDatabase_).isDir()) {
    CheckDisk(true);
    return;
  }
  // Key, top byte and an empty match list must be in place before the scan starts, because the
  // slot for a found file uses them from the first report on.
  searchKey_ = LocalFreedbFile::SearchKey(discId);
  keyByte_ = LocalFreedbFile::KeyByte(discId);
  matches_.clear();
  scanning_ = true;
  scanner_.Scan(localDatabase_);
}

void FreedbLookup::logFailure(const QString& error, bool logFailures) const {
  if (logFailures) Log::message(QStringLiteral("Ripper->CheckDisc: Error <%1>").arg(error));
}

void FreedbLookup::CheckDisk(bool logFailures) {
  // These are the values before the first Start; with no disc there is nothing to ask.
  if (discId_ == -1 || toc_.isEmpty()) return;
  const FreedbReply reply = client_.Get(target_.SelectedServer(), DiscId::QueryCommand(discId_, toc_));
  if (!reply.succeeded) {
    logFailure(reply.error, logFailures);
    return;
  }
  Log::message(QStringLiteral("Ripper->CheckDisk: Reply <%1>").arg(reply.text));
  // The first three characters are the status code. 200 is one exact match with category and id on
  // the same line; 210 lists several exact ones, of which the first is taken without asking; 211
  // lists near matches for the user. Other codes leave the window as it is.
  const QString code = reply.text.left(3);
  if (code == QLatin1String("200")) {
    const QStringList words = FreedbText::SplitWords(reply.text);
    if (words.size() >= 3) readRecord(words[1], words[2], logFailures);
  } else if (code == QLatin1String("210")) {
    const QStringList words = FreedbText::SplitWords(FreedbText::LinesAfterFirst(reply.text).value(0));
    if (words.size() >= 2) readRecord(words[0], words[1], logFailures);
  } else if (code == QLatin1String("211")) {
    chooseInexactMatch(reply.text, logFailures);
  }
}

// The two lists grow together, so a row chosen among the titles is also the index of its
// candidate. From "rock 1a0b2c03 Artist / Album" the chooser shows "Artist / Album", while the
// first two words go to the read.
void FreedbLookup::chooseInexactMatch(const QString& reply, bool logFailures) {
  QStringList candidates;
  QStringList titles;
  for (const QString& line : FreedbText::LinesAfterFirst(reply)) {
    const QStringList words = FreedbText::SplitWords(line);
    if (words.size() < 3) break;
    candidates.append(words.join(QLatin1Char(' ')));
    titles.append(words.mid(2).join(QLatin1Char(' ')));
  }
  // A lone candidate is taken without asking, and an empty list gives -1, which the range check
  // below turns away.
  int chosen = candidates.isEmpty() ? -1 : 0;
  if (candidates.size() >= 2) chosen = target_.Chooser().ChooseEntry(titles, false);
  if (chosen < 0 || chosen >= candidates.size()) return;
  const QStringList words = FreedbText::SplitWords(candidates[chosen]);
  readRecord(words[0], words[1], logFailures);
}

bool FreedbLookup::readRecord(const QString& category, const QString& discId, bool logFailures) {
  const FreedbReply reply = client_.Get(target_.SelectedServer(),
                                        QStringLiteral("cddb+read+") + category + QLatin1Char('+') + discId);
  if (!reply.succeeded) {
    logFailure(reply.error, logFailures);
    return false;
  }
  HandleDiscReply(reply.text);
  return true;
}

void FreedbLookup::HandleDiscReply(const QString& text) {
  Log::message(QStringLiteral("Ripper->HandleDiscReply: Reply <%1>").arg(text));
  // A server read starts with 210 and a local entry with "#FILENAME=". Other text clears the
  // stored record, so a later change of the track number box has nothing to parse.
  if (!text.startsWith(QLatin1String("210")) && !text.startsWith(QLatin1String("#FILENAME="))) {
    storedRecord_.clear();
    return;
  }
  storedRecord_ = text;
  target_.ShowDiscRecord(DiscRecordParser(target_.TrackRowCount(), target_.ApplyTrackNumbers()).Parse(text));
}

void FreedbLookup::applyTrackNumCheckBoxChange() {
  // The member is passed by reference to the method that may clear it. That works because a stored
  // record has already passed the prefix test and passes it again.
  if (!storedRecord_.isEmpty()) HandleDiscReply(storedRecord_);
}

void FreedbLookup::LocalDBScanFileFound(const QString& folder, const QString& path) {
  const std::optional<std::pair<int, int>> range = LocalFreedbFile::Range(QFileInfo(path).fileName());
  if (!range) {
    Log::message(QStringLiteral("Ripper: Skipping <%1>: its name carries no range").arg(path));
    return;
  }
  // For an id with top byte 1a (26), the file "00to1f" covers 0 to 31 and is read; "20to3f" starts
  // at 32 and is passed over unopened.
  if (range->first <= keyByte_ && keyByte_ <= range->second)
    matches_ += LocalFreedbFile::Read(path, searchKey_, toc_);
}

void FreedbLookup::LocalDBScanReady() {
  scanning_ = false;
  if (matches_.isEmpty()) {
    Log::message(QStringLiteral("Ripper: Found <0> LocalDB matches! Trying internet instead"));
    CheckDisk(false);
    return;
  }
  Log::message(QStringLiteral("Ripper: Found <%1> LocalDB matches").arg(matches_.size()));
  if (matches_.size() == 1) {
    HandleDiscReply(matches_.first());
    return;
  }
  QStringList titles;
  // One title per match, even an empty one, keeps the chooser's rows in step with matches_.
  for (const QString& match : matches_) titles.append(LocalFreedbFile::DiscTitle(match));
  EntryChooser& chooser = target_.Chooser();
  const int chosen = chooser.ChooseEntry(titles, true);
  // A chosen row wins; the internet is tried when no row was chosen and the user asked for it.
  if (chosen >= 0 && chosen < matches_.size()) {
    HandleDiscReply(matches_[chosen]);
  } else if (chooser.TryInternet()) {
    CheckDisk(false);
  }
}
