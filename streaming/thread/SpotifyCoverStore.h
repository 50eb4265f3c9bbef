#pragma once
// The streamed songs' pictures the streaming thread has fetched, and the songs
// waiting for one. Asked under the cover cache's lock, so it never waits for
// the service: a miss only queues the song. Bounded both ways: at most
// kMaxPictures kept (the oldest go first) and kMaxWaiting songs waiting (a new
// one pushes out the one that waited longest). Any thread.

#include <QHash>
#include <QImage>
#include <QString>
#include <deque>
#include <mutex>

class SpotifyCoverStore {
 public:
  static constexpr int kMaxPictures = 200;
  static constexpr int kMaxWaiting = 64;

  // True with picture set when the song's picture is here; else the song
  // waits for a fetch (once, however often it is asked).
  bool Find(const QString& fileName, QImage& picture);
  // The song that waited longest, taken off the queue and fetched until
  // FetchEnded; empty when none waits.
  QString TakeWaiting();
  void FetchEnded();
  bool HasWaiting() const;
  void Put(const QString& fileName, const QImage& picture);
  // Forgets every picture and every waiting song (a new login).
  void Clear();

  int PictureCount() const;
  int WaitingCount() const;

 private:
  mutable std::mutex mutex_;
  QHash<QString, QImage> pictures_;
  std::deque<QString> pictureOrder_;  // oldest first
  std::deque<QString> waiting_;       // oldest first
  QString fetching_;
};
