// The queue's frame key: what its picture is made of, folded into one number, so the paint tick
// composes a frame only when something it shows has changed.

#include <QHash>
#include <mutex>

#include "controls/CoverCache.h"
#include "playback/PlayQueue.h"
#include "playback/QueueHost.h"
#include "playback/QueueRowText.h"
#include "playback/QueueSongsLock.h"
#include "playback/TMyQueue.h"

namespace {

size_t foldTexts(size_t key, const QueueRowText::Texts& texts) {
  return qHashMulti(key, texts.caption, texts.compactLine, texts.labels, texts.values, texts.time);
}

size_t foldImage(size_t key, const QImage* image) {
  return qHashMulti(key, image != nullptr && !image->isNull() ? image->cacheKey() : 0);
}

}  // namespace

QueueRowText::Texts TMyQueue::rowTexts(const TSong& song, bool compact, bool nowPlaying, int index) {
  QueueRowText::Options options;
  options.compact = compact;
  options.nowPlaying = nowPlaying;
  options.ratings = showRatings_;
  options.playCount = showPlayCount_ && UsageList != nullptr;
  options.index = index;
  if (nowPlaying) options.secondsLeft = host().SecondsLeft();
  return QueueRowText::Of(song, options, options.playCount ? playCountText(song) : QString());
}

// A song's row as drawn: its texts, the kind icon and the stars.
size_t TMyQueue::rowKey(size_t key, const TSongPtr& song, bool compact, bool nowPlaying, int index) {
  if (!song) return qHashMulti(key, 0);
  key = qHashMulti(key, quintptr(song.get()), song->GetArtist(), song->IsVideo(), song->HasCdg(),
                   song->GetRating());
  return foldTexts(key, rowTexts(*song, compact, nowPlaying, index));
}

size_t TMyQueue::frameKey() {
  size_t key = qHashMulti(0, width(), height(), ListTop, hintTimer_.isActive(), hintTimer_.interval(),
                          showPlayCount_, showRatings_, compactView_, ShowCovers(), AlignLeft());
  key = qHashMulti(key, EmptyTitle, NowPlayingTitle, CountText, CreditTitleText);
  for (int i = 0; i < kCachedBitmapCount; ++i) {
    key = qHashMulti(key, CompositionCount(TCachedBitmap(i)));
    key = foldImage(key, CachedBitmap(TCachedBitmap(i)));
  }
  for (const QImage* image : {&hintBitmap_, &pictureVideo_, &pictureKaraoke_, &pictureFavorite_})
    key = foldImage(key, image);
  if (queue_) key = qHashMulti(key, queue_->TotalSeconds(), queue_->CreditMode(), queue_->Credit());
  // The rows' covers: a cover deleted or arriving late shows at once.
  if (CoverHandler != nullptr) key = qHashMulti(key, CoverHandler->Generation());
  {
    std::unique_lock<std::recursive_mutex> songLock;
    if (std::recursive_mutex* lock = host().SongLock())
      songLock = std::unique_lock<std::recursive_mutex>(*lock);
    key = rowKey(key, host().CurrentSong(), false, true, 0);
  }
  QueueSongsLock lock(queue_);
  const QList<TSongPtr>& displayed = DisplayedSongs();
  key = qHashMulti(key, displayed.size());
  const int rowH = RowHeight();
  const int top = GetTopItemHeight();
  const int bottom = height() - GetBottomItemHeight();
  for (int i = 0; i < displayed.size(); ++i) {
    const int y = ListTop + i * rowH;
    // Only the rows drawn count with their texts.
    if (y <= top || y >= bottom)
      key = qHashMulti(key, quintptr(displayed[i].get()));
    else
      key = rowKey(key, displayed[i], compactView_, false, i);
  }
  return key;
}
