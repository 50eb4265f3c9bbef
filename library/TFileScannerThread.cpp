#include "library/TFileScannerThread.h"

#include <sys/types.h>

#include <QElapsedTimer>
#include <QStringBuilder>
#include <algorithm>
#include <exception>
#include <optional>
#include <thread>
#include <utility>

#include "library/FolderIdentities.h"
#include "library/FolderListing.h"
#include "library/FolderTreeLister.h"
#include "library/KnownPaths.h"
#include "library/MadeSongsCall.h"
#include "library/OrderedSongMaker.h"
#include "library/WalkedFilesCall.h"
#include "platform/log/Log.h"

namespace {
// Handing files over one by one would cost a GUI round trip per file.
constexpr int kBatchFiles = 256;
constexpr qint64 kBatchMilliseconds = 100;

// One walk's bookkeeping: the folders seen (a linked folder is walked once,
// and a link that leads back up would never end) and what is reported.
struct WalkState {
  const std::atomic<bool>& stop;
  ScanOutcome& outcome;
  FolderIdentities visited;
};

// A folder to walk, with its listing when a FolderTreeLister keeps it.
struct WalkFolder {
  QString path;
  const FolderListing* listedAlready = nullptr;
};

void reportBadNames(const QString& folder, const FolderListing& listing, ScanOutcome& outcome) {
  for (const QByteArray& name : listing.BadNames()) {
    Log::error(QStringLiteral("FileScanner: Name is not valid UTF-8, skipped <%1%2>")
                   .arg(folder, FolderListing::Escaped(name)));
    ++outcome.badNames;
  }
}

// Appends every folder below folder (which ends with "/"), depth first. Each
// is opened inside its parent's listing, which is still open.
void collectSubFolders(const QString& folder, const FolderListing& listing, std::vector<WalkFolder>& list,
                       WalkState& walk) {
  for (const FolderListing::Entry& entry : listing.Entries()) {
    if (walk.stop) return;
    if (entry.kind != FolderListing::Kind::Folder) continue;
    const QString sub = folder % entry.name % QLatin1Char('/');
    FolderListing below;
    if (!below.ListIn(listing, entry.name)) {
      // Its songs stay as they are: a folder that cannot be listed says
      // nothing about what it holds.
      Log::error(QStringLiteral("FileScanner: Folder not available <%1>: %2").arg(sub, below.Error()));
      walk.outcome.unavailableFolders.append(sub);
      continue;
    }
    if (!walk.visited.Insert({below.Device(), below.Inode()})) {
      Log::detail(QStringLiteral("FileScanner: Folder visited already <%1>").arg(sub));
      continue;
    }
    reportBadNames(sub, below, walk.outcome);
    list.push_back({sub});
    collectSubFolders(sub, below, list, walk);
  }
}

// The same as collectSubFolders over a tree listed on several threads: the
// folders, their order, what is reported and which of two paths to one folder
// counts are those of the walk on one thread.
void collectListedFolders(const QString& folder,
                          const std::vector<std::unique_ptr<FolderTreeLister::Node>>& nodes,
                          const FolderTreeLister& tree, std::vector<WalkFolder>& list, WalkState& walk) {
  for (const std::unique_ptr<FolderTreeLister::Node>& node : nodes) {
    if (walk.stop) return;
    const QString sub = folder % node->name % QLatin1Char('/');
    if (!node->listed) {
      Log::error(
          QStringLiteral("FileScanner: Folder not available <%1>: %2").arg(sub, node->listing.Error()));
      walk.outcome.unavailableFolders.append(sub);
      continue;
    }
    if (!walk.visited.Insert(node->identity)) {
      Log::detail(QStringLiteral("FileScanner: Folder visited already <%1>").arg(sub));
      continue;
    }
    // Listed under another path first, or under this one.
    const FolderTreeLister::Node* contents = node->expanded ? node.get() : tree.Expanded(node->identity);
    if (!contents) continue;  // the root: its identity is visited already
    reportBadNames(sub, contents->listing, walk.outcome);
    list.push_back({sub, &contents->listing});
    collectListedFolders(sub, contents->children, tree, list, walk);
  }
}

// Which mask ("*.mp3") a file name matches, ignoring the letter case of its
// extension; asked for every file of a walk, so it allocates nothing.
class MaskMatcher {
 public:
  explicit MaskMatcher(const QStringList& masks) {
    for (int i = 0; i < masks.size(); ++i) {
      const QString& mask = masks.at(i);
      if (!mask.startsWith(QLatin1String("*."))) continue;
      const quint64 key = keyOf(QStringView(mask).mid(2));
      if (key != 0 && !keys_.contains(key)) keys_.insert(key, i);
    }
  }
  int operator()(QStringView name) const {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return -1;
    const quint64 key = keyOf(name.mid(dot + 1));
    return key == 0 ? -1 : keys_.value(key, -1);
  }

 private:
  // An extension of up to eight ASCII characters, folded to lower case and
  // packed into a number; 0 for any other (no mask names one).
  static quint64 keyOf(QStringView extension) {
    if (extension.isEmpty() || extension.size() > 8) return 0;
    quint64 key = 0;
    for (const QChar c : extension) {
      const char16_t u = c.unicode();
      if (u == 0 || u > 0x7F) return 0;
      key = key << 8 | quint64(u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u);
    }
    return key;
  }

  QHash<quint64, int> keys_;
};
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

TFileScannerThread::TFileScannerThread(QStringList roots, QStringList masks, FoundSongMaker* makeSong,
                                       bool refresh, QObject* parent)
    : QThread(parent),
      roots_(std::move(roots)),
      masks_(std::move(masks)),
      makeSong_(makeSong),
      refresh_(refresh),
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

void TFileScannerThread::GiveKnown(std::vector<TSongPtr> known) {
  std::lock_guard lock(knownLock_);
  known_ = std::move(known);
  haveKnown_ = true;
  knownGiven_.notify_all();
}

void TFileScannerThread::RequestStop() {
  stop_ = true;
  // A refresh stopped before its known songs came waits for them no longer.
  std::lock_guard lock(knownLock_);
  knownGiven_.notify_all();
}

void TFileScannerThread::Walk(const QStringList& roots, const QStringList& masks,
                              const std::atomic<bool>& stop, WalkedFiles& found, ScanOutcome* outcome,
                              Listing listings) {
  ScanOutcome unused;
  ScanOutcome& report = outcome ? *outcome : unused;
  const MaskMatcher maskOf(masks);
  struct Match {
    int mask;
    size_t entry;
  };
  std::vector<Match> matches;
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
    WalkState walk{stop, report, {}};
    walk.visited.Insert({rootListing.Device(), rootListing.Inode()});
    std::vector<WalkFolder> folders;
    // A walk that lists each folder once is bound by the listing: that is
    // spread over the cores.
    std::optional<FolderTreeLister> tree;
    if (listings == Listing::Once) {
      tree.emplace(rootListing, std::max(1, QThread::idealThreadCount()), stop);
      folders.reserve(tree->Folders());
      collectListedFolders(top, tree->Top(), *tree, folders, walk);
    } else {
      collectSubFolders(top, rootListing, folders, walk);
    }
    rootListing.Release();
    folders.push_back({top});
    for (const WalkFolder& walked : folders) {
      if (stop) return;
      const QString& folder = walked.path;
      FolderListing listing;
      const FolderListing* entries = &rootListing;
      if (walked.listedAlready) {
        entries = walked.listedAlready;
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
      // Files come mask by mask, and by name within a mask: the listing is
      // sorted by name, so a stable sort by mask keeps that.
      matches.clear();
      const std::vector<FolderListing::Entry>& listed = entries->Entries();
      for (size_t i = 0; i < listed.size(); ++i) {
        const FolderListing::Entry& entry = listed[i];
        if (entry.kind == FolderListing::Kind::Folder) continue;  // a folder named "Live.mp3" is no song
        const int mask = maskOf(entry.name);
        if (mask < 0) continue;
        if (entry.kind != FolderListing::Kind::RegularFile) {
          Log::message(
              QStringLiteral("FileScanner: Not a regular file, skipped <%1%2>").arg(folder, entry.name));
          ++report.notRegular;
          continue;
        }
        matches.push_back({mask, i});
      }
      // Most folders hold files of one type: nothing to sort then.
      const auto byMask = [](const Match& a, const Match& b) { return a.mask < b.mask; };
      if (!std::is_sorted(matches.begin(), matches.end(), byMask)) {
        std::stable_sort(matches.begin(), matches.end(), byMask);
      }
      for (const Match& match : matches) {
        ++report.files;
        found.Found(root, folder, listed[match.entry].name);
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
  MadeSongsCall made([&](FoundFile&& file) {
    batch.append(std::move(file));
    if (batch.size() >= kBatchFiles || sinceHandOver.elapsed() >= kBatchMilliseconds) handOver();
  });
  OrderedSongMaker maker(makeSong_, tagReaders_, stop_, made);
  // A refresh looks up what it finds among the library's files. Those are
  // gathered beside the walk, on a thread of their own; what the walk finds
  // before they are ready waits in the backlog, in the walk's order.
  std::optional<KnownPaths> known;
  std::atomic<bool> knownReady{false};
  std::thread gatherer;
  if (refresh_) {
    gatherer = std::thread([this, &known, &knownReady] {
      std::vector<TSongPtr> songs;
      {
        std::unique_lock lock(knownLock_);
        knownGiven_.wait(lock, [this] { return haveKnown_ || stop_; });
        songs = std::move(known_);
      }
      // A failure leaves no files known: the refresh then adds and drops
      // nothing, as the library's files could not be told from new ones.
      // Stopped before the songs came, nothing is compared any more.
      if (!stop_) {
        try {
          known.emplace(std::move(songs), std::max(1, QThread::idealThreadCount()));
        } catch (const std::exception& error) {
          Log::error(QStringLiteral("FileScanner: %1").arg(QString::fromUtf8(error.what())));
        }
      }
      songs.clear();
      knownReady.store(true, std::memory_order_release);
    });
  }
  // A refresh compares a folder's files together, once the walk has left the folder.
  struct FolderFiles {
    QString root, folder;
    QString names;  // one after another
    std::vector<qsizetype> ends;
  };
  FolderFiles current;
  std::vector<FolderFiles> backlog;
  std::vector<QStringView> views;
  std::vector<char> taken;
  const auto compare = [&](const FolderFiles& files) {
    if (!known) return;
    views.clear();
    qsizetype at = 0;
    for (const qsizetype end : files.ends) {
      views.push_back(QStringView(files.names).mid(at, end - at));
      at = end;
    }
    known->TakeAll(files.folder, views, taken);
    for (size_t i = 0; i < views.size(); ++i) {
      if (!taken[i]) maker.Add(files.root, files.folder % views[i]);
    }
  };
  const auto folderDone = [&] {
    if (current.ends.empty()) return;
    if (!knownReady.load(std::memory_order_acquire)) {
      backlog.push_back(std::move(current));
      current = FolderFiles();
      return;
    }
    for (const FolderFiles& files : backlog) compare(files);
    backlog.clear();
    compare(current);
    current.names.resize(0);
    current.ends.clear();
  };
  try {
    WalkedFilesCall found([&](const QString& root, const QString& folder, QStringView name) {
      if (!refresh_) {
        maker.Add(root, folder % name);
        return;
      }
      if (folder != current.folder || root != current.root) {
        folderDone();
        current.root = root;
        current.folder = folder;
      }
      current.names.append(name);
      current.ends.push_back(current.names.size());
    });
    Walk(roots_, masks_, stop_, found, &outcome, refresh_ ? Listing::Once : Listing::AgainBeforeFiles);
  } catch (const std::exception& error) {
    Log::error(QStringLiteral("FileScanner: %1").arg(QString::fromUtf8(error.what())));
  }
  if (gatherer.joinable()) {
    gatherer.join();
    folderDone();
  }
  maker.Finish();
  handOver();
  outcome.stopped = stop_;
  if (known) outcome.missingPaths = known->Remaining();
  Log::message(QStringLiteral("FileScanner: %1 files in %2 folders; %3 names not valid UTF-8, %4 media names "
                              "that are no regular files, %5 roots and %6 folders not available")
                   .arg(outcome.files)
                   .arg(outcome.folders)
                   .arg(outcome.badNames)
                   .arg(outcome.notRegular)
                   .arg(outcome.unavailableRoots.size())
                   .arg(outcome.unavailableFolders.size()));
  emit ScanDone(outcome);
  // Letting go of 100,000 songs takes a while: the GUI thread need not wait for it.
  known.reset();
  state_ = 0;
  Log::message(QStringLiteral("TFileScannerThread Done"));
  Log::leaveMethod(QStringLiteral("TFileScannerThread"));
}
