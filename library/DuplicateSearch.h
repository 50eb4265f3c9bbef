#pragma once
// The duplicates finder's search: a thread of its own over a copy of the
// library's song list, taken on the GUI thread. Two songs are duplicates when
// their artists and their titles are equal after lower-casing; path, album
// and length play no part. The thread never touches a widget or the player:
// it counts the songs it handled and hands its list over through the state it
// ends with.

#include <QList>
#include <QString>
#include <QThread>
#include <atomic>
#include <utility>
#include <vector>

#include "core/TSong.h"

class DuplicateSearch : public QThread {
  Q_OBJECT
 public:
  // The search states the window and the thread share.
  static constexpr int kIdle = 9999;    // nothing runs, or the last list was taken up
  static constexpr int kEnded = 99999;  // the thread has ended; its list waits
  static constexpr int kRunning = 0;

  // What decides two songs are duplicates: artist and title, lower-cased
  // without regard to the locale's language rules so a list found here is found
  // the same on every machine (QString::toLower).
  using Key = std::pair<QString, QString>;
  static Key KeyOf(const TSong& song);
  static bool AreDuplicates(const TSong& a, const TSong& b);

  // The duplicated songs of songs: the groups in the order of their first
  // member; within a group its later members, then its first. handled counts
  // the songs looked at.
  static QList<TSongPtr> Find(const std::vector<TSongPtr>& songs, std::atomic<int>& handled);

  // searchState and songsHandled belong to the window and outlive the thread.
  DuplicateSearch(std::vector<TSongPtr> songs, std::atomic<int>& searchState, std::atomic<int>& songsHandled);
  // Waits for the search to end.
  ~DuplicateSearch() override;

  // The search itself, run by the thread: it always ends in kEnded.
  void FindDups();
  // The list found, once the state is kEnded (GUI thread).
  QList<TSongPtr> TakeFound() { return std::move(found_); }

 protected:
  void run() override { FindDups(); }

 private:
  std::vector<TSongPtr> songs_;
  std::atomic<int>& searchState_;
  std::atomic<int>& songsHandled_;
  // Written by the thread before it stores kEnded, read after.
  QList<TSongPtr> found_;
};
