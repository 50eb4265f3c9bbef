#include "library/TFileScannerThread.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <exception>

#include "platform/log/Log.h"

namespace {
// Handing files over one by one would cost a GUI round trip per file.
constexpr int kBatchFiles = 256;
constexpr qint64 kBatchMilliseconds = 100;

void collectSubFolders(const QString& folder, QStringList& list, QSet<QString>& visited,
                       const std::atomic<bool>& stop) {
  const QFileInfoList entries =
      QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
  for (const QFileInfo& entry : entries) {
    if (stop) return;
    // A linked folder is walked once: a link that leads back up would never end.
    const QString canonical = entry.canonicalFilePath();
    if (canonical.isEmpty() || visited.contains(canonical)) {
      Log::detail(QStringLiteral("FileScanner: Folder visited already <%1>").arg(entry.filePath()));
      continue;
    }
    visited.insert(canonical);
    const QString sub = folder + entry.fileName() + QLatin1Char('/');
    list.append(sub);
    collectSubFolders(sub, list, visited, stop);
  }
}
}  // namespace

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
      refresh_(!known_.isEmpty()) {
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
                              QStringList* unavailableRoots) {
  // Masks name extensions; a file's extension is matched ignoring case.
  QHash<QString, int> maskOfSuffix;
  for (int i = 0; i < masks.size(); ++i) {
    const QString& mask = masks.at(i);
    if (mask.startsWith(QLatin1String("*."))) maskOfSuffix.insert(mask.mid(2).toLower(), i);
  }
  for (const QString& root : roots) {
    if (stop) return;
    const QDir rootDir(root);
    // A missing, unreadable or empty root is most likely a disk that is not
    // mounted: its songs must not look deleted.
    if (!rootDir.exists() || !rootDir.isReadable() ||
        rootDir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty()) {
      Log::message(QStringLiteral("FileScanner: Root not available <%1>").arg(root));
      if (unavailableRoots) unavailableRoots->append(root);
      continue;
    }
    const QString top = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    QStringList folders;
    QSet<QString> visited{QFileInfo(root).canonicalFilePath()};
    collectSubFolders(top, folders, visited, stop);
    folders.append(top);
    for (const QString& folder : folders) {
      if (stop) return;
      // Only files: a folder named "Live.mp3" is no song.
      const QFileInfoList files =
          QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
      std::vector<std::vector<QString>> byMask(masks.size());
      for (const QFileInfo& file : files) {
        const auto mask = maskOfSuffix.constFind(file.suffix().toLower());
        if (mask != maskOfSuffix.constEnd()) byMask[*mask].push_back(folder + file.fileName());
      }
      for (const auto& paths : byMask) {
        for (const QString& path : paths) found(root, path);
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
  try {
    Walk(
        roots_, masks_, stop_,
        [&](const QString& root, const QString& path) {
          if (refresh_ && known_.remove(path)) return;
          FoundFile file{root, path, nullptr};
          if (makeSong_) {
            try {
              file.song = makeSong_(root, path);
            } catch (const std::exception& error) {
              Log::error(
                  QStringLiteral("Refreshing library <%1>: %2").arg(path, QString::fromUtf8(error.what())));
            }
          }
          batch.append(std::move(file));
          if (batch.size() >= kBatchFiles || sinceHandOver.elapsed() >= kBatchMilliseconds) handOver();
        },
        &outcome.unavailableRoots);
  } catch (const std::exception& error) {
    Log::error(QStringLiteral("FileScanner: %1").arg(QString::fromUtf8(error.what())));
  }
  handOver();
  outcome.stopped = stop_;
  outcome.missingPaths = QStringList(known_.cbegin(), known_.cend());
  known_.clear();
  emit ScanDone(outcome);
  state_ = 0;
  Log::message(QStringLiteral("TFileScannerThread Done"));
  Log::leaveMethod(QStringLiteral("TFileScannerThread"));
}
