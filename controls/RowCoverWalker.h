#pragma once
// Walks the songs behind the library browser's cover rows off the window's
// thread. A row shows the cover of its first song that has one; finding it
// may read the tags of every song of a large folder, and the category check
// may read those of a whole artist. The browser draws what the cover cache
// already knows and hands the rest here; each finished walk is announced by
// Walked, and the browser draws the row again from the cache.
//
// Owned by the browser, which stops it (and so joins its thread) before the
// cover cache or the songs' lists may go.

#include <QList>
#include <QString>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

#include "core/TSong.h"

class CoverCache;

class RowCoverWalker : public QThread {
  Q_OBJECT

 public:
  // Walks waiting at most; a row asked beyond them asks again at a later paint.
  static constexpr int kMaxQueuedWalks = 64;

  struct Walk {
    enum class Kind {
      // Asks the songs in order until one has a cover.
      kRow,
      // Asks the songs not yet known to have a cover until one has; when none
      // has, logs that the category has no covers.
      kCategory,
    };
    Kind kind = Kind::kRow;
    CoverCache* covers = nullptr;
    int size = 0;
    // The browser's listing the walk belongs to, and the row it was asked for:
    // handed back, never followed.
    quint64 listing = 0;
    quintptr row = 0;
    QString category;
    QList<TSongPtr> songs;
  };

  explicit RowCoverWalker(QObject* parent = nullptr);
  // Stops and joins the thread.
  ~RowCoverWalker() override;
  RowCoverWalker(const RowCoverWalker&) = delete;
  RowCoverWalker& operator=(const RowCoverWalker&) = delete;

  // Queues a walk, starting the thread on the first; false when
  // kMaxQueuedWalks are already waiting.
  bool Queue(Walk walk);
  // The browser shows another list: walks of earlier listings are dropped
  // unwalked, and the one under way ends after its current song, so the new
  // list's rows are walked next.
  void DropBefore(quint64 listing);
  // Ends the walk under way after its current song, joins the thread and
  // hands back the walks that did not finish (the one under way first).
  QList<Walk> Stop();

 signals:
  // A walk has finished (sent from the walker's thread).
  void Walked(quint64 listing, quintptr row);

 protected:
  void run() override;

 private:
  // True when the walk ran to its end.
  bool walk(const Walk& walk);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Walk> queued_;
  std::optional<Walk> current_;
  std::atomic<bool> stopping_{false};
  std::atomic<quint64> shownListing_{0};  // walks of earlier listings are not wanted
};
