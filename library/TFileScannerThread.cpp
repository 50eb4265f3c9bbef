#include "library/TFileScannerThread.h"

#include <sys/stat.h>

#include <QElapsedTimer>
#include <QFile>
#include <exception>
#include <optional>
#include <unordered_set>
#include <utility>

#include "library/FolderListing.h"
#include "library/OrderedSongMaker.h"
#include "platform/log/Log.h"

namespace {
// Handing files over one by one would cost a GUI round trip per file.
constexpr int kBatchFiles = 256;
constexpr qint64 kBatchMilliseconds = 100;

using FolderId = std::pair<dev_t, ino_t>;

struct FolderIdHash {
  size_t operator()(const FolderId& id) const noexcept {
    return qHash(quint64(id.first)) ^ qHash(quint64(id.second));
  }
};

// One walk's bookkeeping: the folders seen (a linked folder is walked once,
// and a link that leads back up would never end) and what is reported.
struct WalkState {
  const std::atomic<bool>& stop;
  ScanOutcome& outcome;
  bool keepListings;
  std::unordered_set<FolderId, FolderIdHash> visited;
};

// A folder to walk, with its listing when the walk keeps the first one.
struct WalkFolder {
  QString path;
  std::optional<FolderListing> listing;
};

void reportBadNames(const QString& folder, const FolderListing& listing, ScanOutcome& outcome) {
  for (const QByteArray& name : listing.BadNames()) {
    Log::error(QStringLiteral("FileScanner: Name is not valid UTF-8, skipped <%1%2>")
                   .arg(folder, FolderListing::Escaped(name)));
    ++outcome.badNames;
  }
}

// Appends every folder below folder (which ends with "/"), depth first.
void collectSubFolders(const QString& folder, const FolderListing& listing, std::vector<WalkFolder>& list,
                       WalkState& walk) {
  for (const FolderListing::Entry& entry : listing.Entries()) {
    if (walk.stop) return;
    if (entry.kind != FolderListing::Kind::Folder) continue;
    const QString sub = folder + entry.name + QLatin1Char('/');
    if (!walk.visited.insert({entry.device, entry.inode}).second) {
      Log::detail(QStringLiteral("FileScanner: Folder visited already <%1>").arg(sub));
      continue;
    }
    FolderListing below;
    if (!below.List(sub)) {
      // Its songs stay as they are: a folder that cannot be listed says
      // nothing about what it holds.
      Log::error(QStringLiteral("FileScanner: Folder not available <%1>: %2").arg(sub, below.Error()));
      walk.outcome.unavailableFolders.append(sub);
      continue;
    }
    reportBadNames(sub, below, walk.outcome);
    const size_t at = list.size();
    list.push_back({sub, std::nullopt});
    collectSubFolders(sub, below, list, walk);
    if (walk.keepListings) list[at].listing = std::move(below);
  }
}
}  // namespace

bool ScanOutcome::Unlisted(const QString& path) const {
  for (const QString& root : unavailableRoots) {
    if (path.startsWith(root) && path.size() > root.size() &&
        (root.endsWith(QLatin1Char('/')) || path.at(root.size()) == QLatin1Char('/'))) {
      return true;
    }
  }
  for (const QString& folder : unavailableFolders) {
    if (path.startsWith(folder)) return true;
  }
  return false;
}

const QStringList& TFileScannerThread::MediaMasks() {
  static const QStringList masks = {"*.mp3", "*.ogg", "*.wma",  "*.flac", "*.aac",  "*.ac3", "*.alac",
                                    "*.ape", "*.m4a", "*.mpc",  "*.ofr",  "*.spx",  "*.tta", "*.wav",
                                    "*.wv",  "*.avi", "*.mpeg", "*.mpg",  "*.vob",  "*.dat", "*.m2v",
                                    "*.wmv", "*.mkv", "*.mp4",  "*.flv",  "*.divx", "*.ts"};
  return masks;
}

TFileScannerThread::TFileScannerThread(QStringList roots, QStringList masks, SongMaker makeSong,
                                       QSet<QString> known, QObject* parent)
    : QThread(parent),
      roots_(std::move(roots)),
      masks_(std::move(masks)),
      makeSong_(std::move(makeSong)),
      known_(std::move(known)),
      refresh_(!known_.isEmpty()),
      tagReaders_(OrderedSongMaker::DefaultThreads()) {
  qRegisterMetaType<FoundFile>();
  qRegisterMetaType<QVector<FoundFile>>();
  qRegisterMetaType<ScanOutcome>();
  setObjectName(QStringLiteral("FileScanner Thread"));
}

TFileScannerThread::~TFileScannerThread() {
  RequestStop();
  wait();
}

void TFileScannerThread::Walk(const QStringList& roots, const QStringList& masks,
                              const std::atomic<bool>& stop,
                              const std::function<void(const QString&, const QString&)>& found,
                              ScanOutcome* outcome, Listing listings) {
  ScanOutcome unused;
  ScanOutcome& report = outcome ? *outcome : unused;
  // Masks name extensions; a file's extension is matched ignoring case.
  QHash<QString, int> maskOfSuffix;
  for (int i = 0; i < masks.size(); ++i) {
    const QString& mask = masks.at(i);
    if (mask.startsWith(QLatin1String("*."))) maskOfSuffix.insert(mask.mid(2).toLower(), i);
  }
  const auto maskOf = [&](const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return -1;
    return maskOfSuffix.value(name.mid(dot + 1).toLower(), -1);
  };
  for (const QString& root : roots) {
    if (stop) return;
    const QString top = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    // A missing, unreadable or empty root is most likely a disk that is not
    // mounted: its songs must not look deleted.
    FolderListing rootListing;
    const bool listed = rootListing.List(top);
    if (!listed || (rootListing.Entries().empty() && rootListing.BadNames().empty())) {
      Log::message(
          QStringLiteral("FileScanner: Root not available <%1>%2")
              .arg(root, listed ? QStringLiteral(": empty") : QStringLiteral(": ") + rootListing.Error()));
      report.unavailableRoots.append(root);
      continue;
    }
    reportBadNames(top, rootListing, report);
    WalkState walk{stop, report, listings == Listing::Once, {}};
    struct stat rootInfo {};
    if (::stat(QFile::encodeName(top).constData(), &rootInfo) == 0)
      walk.visited.insert({rootInfo.st_dev, rootInfo.st_ino});
    std::vector<WalkFolder> folders;
    collectSubFolders(top, rootListing, folders, walk);
    folders.push_back({top, std::nullopt});
    for (const WalkFolder& walked : folders) {
      if (stop) return;
      const QString& folder = walked.path;
      FolderListing listing;
      const FolderListing* entries = &rootListing;
      if (walked.listing) {
        entries = &*walked.listing;
      } else if (folder != top) {
        // Listed again here, after its subfolders, so what it holds is read
        // close to when it is filed.
        if (!listing.List(folder)) {
          Log::error(
              QStringLiteral("FileScanner: Folder not available <%1>: %2").arg(folder, listing.Error()));
          report.unavailableFolders.append(folder);
          continue;
        }
        entries = &listing;
      }
      ++report.folders;
      std::vector<std::vector<QString>> byMask(masks.size());
      for (const FolderListing::Entry& entry : entries->Entries()) {
        if (entry.kind == FolderListing::Kind::Folder) continue;  // a folder named "Live.mp3" is no song
        const int mask = maskOf(entry.name);
        if (mask < 0) continue;
        if (entry.kind != FolderListing::Kind::RegularFile) {
          Log::message(
              QStringLiteral("FileScanner: Not a regular file, skipped <%1%2>").arg(folder, entry.name));
          ++report.notRegular;
          continue;
        }
        byMask[size_t(mask)].push_back(folder + entry.name);
      }
      for (const auto& paths : byMask) {
        for (const QString& path : paths) {
          ++report.files;
          found(root, path);
        }
      }
    }
  }
}

void TFileScannerThread::run() {
  Log::enterMethod(QStringLiteral("TFileScannerThread"));
  state_ = 9999;
  ScanOutcome outcome;
  QVector<FoundFile> batch;
  QElapsedTimer sinceHandOver;
  sinceHandOver.start();
  const auto handOver = [&] {
    if (batch.isEmpty()) return;
    emit FilesFound(batch);
    batch.clear();
    sinceHandOver.restart();
  };
  OrderedSongMaker maker(makeSong_, tagReaders_, stop_, [&](FoundFile&& file) {
    batch.append(std::move(file));
    if (batch.size() >= kBatchFiles || sinceHandOver.elapsed() >= kBatchMilliseconds) handOver();
  });
  try {
    Walk(
        roots_, masks_, stop_,
        [&](const QString& root, const QString& path) {
          if (refresh_ && known_.remove(path)) return;
          maker.Add(root, path);
        },
        &outcome, refresh_ ? Listing::Once : Listing::AgainBeforeFiles);
  } catch (const std::exception& error) {
    Log::error(QStringLiteral("FileScanner: %1").arg(QString::fromUtf8(error.what())));
  }
  maker.Finish();
  handOver();
  outcome.stopped = stop_;
  outcome.missingPaths = QStringList(known_.cbegin(), known_.cend());
  known_.clear();
  Log::message(QStringLiteral("FileScanner: %1 files in %2 folders; %3 names not valid UTF-8, %4 media names "
                              "that are no regular files, %5 roots and %6 folders not available")
                   .arg(outcome.files)
                   .arg(outcome.folders)
                   .arg(outcome.badNames)
                   .arg(outcome.notRegular)
                   .arg(outcome.unavailableRoots.size())
                   .arg(outcome.unavailableFolders.size()));
  emit ScanDone(outcome);
  state_ = 0;
  Log::message(QStringLiteral("TFileScannerThread Done"));
  Log::leaveMethod(QStringLiteral("TFileScannerThread"));
}
