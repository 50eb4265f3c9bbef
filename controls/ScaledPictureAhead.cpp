#include "controls/ScaledPictureAhead.h"

#include <QThreadPool>
#include <condition_variable>
#include <mutex>

struct ScaledPictureAhead::Job {
  Job(const QImage& from, const QSize& size) : picture(from), target(size) {}
  const QImage picture;
  const QSize target;
  std::mutex mutex;
  std::condition_variable made;
  bool started = false;  // guarded by mutex
  bool dropped = false;  // guarded by mutex: taken before the pooled thread began
  bool done = false;     // guarded by mutex
  QImage copy;        // guarded by mutex
};

QImage ScaledPictureAhead::Scaled(const QImage& picture, const QSize& target) {
  return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
      .scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void ScaledPictureAhead::Start(const QImage& picture, const QSize& target) {
  if (wanted_ && wanted_->target == target && wanted_->picture.cacheKey() == picture.cacheKey()) return;
  auto job = std::make_shared<Job>(picture, target);
  wanted_ = job;
  // The job is held by the pooled thread too: a panel gone meanwhile drops only its share.
  QThreadPool::globalInstance()->start([job = std::move(job)] {
    {
      const std::lock_guard lock(job->mutex);
      if (job->dropped) return;
      job->started = true;
    }
    QImage copy = Scaled(job->picture, job->target);
    {
      const std::lock_guard lock(job->mutex);
      job->copy = std::move(copy);
      job->done = true;
    }
    job->made.notify_all();
  });
}

void ScaledPictureAhead::Forget() { wanted_.reset(); }

bool ScaledPictureAhead::Made() const {
  if (!wanted_) return false;
  const std::lock_guard lock(wanted_->mutex);
  return wanted_->done;
}

std::optional<QImage> ScaledPictureAhead::Take(const QSize& target) {
  const std::shared_ptr<Job> job = std::move(wanted_);
  if (!job || job->target != target) return std::nullopt;
  std::unique_lock lock(job->mutex);
  // Still queued behind other work: the caller is sooner making it itself.
  if (!job->started) {
    job->dropped = true;
    return std::nullopt;
  }
  job->made.wait(lock, [&] { return job->done; });
  return std::move(job->copy);
}
