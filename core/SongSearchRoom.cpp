#include "core/SongSearchRoom.h"

#include <QThreadPool>
#include <condition_variable>
#include <mutex>

#include "core/ThreadShares.h"
#include "platform/memory/MapInPages.h"

struct SongSearchRoom::State {
  std::mutex mutex;
  std::condition_variable made;
  qsizetype songs = 0;                  // guarded by mutex: what the room is (being) made for
  bool making = false;                  // guarded by mutex
  std::vector<QList<TSongPtr>> lists;   // guarded by mutex
};

SongSearchRoom::SongSearchRoom() : state_(std::make_shared<State>()) {}

SongSearchRoom::~SongSearchRoom() = default;

void SongSearchRoom::Prepare(qsizetype songs) {
  {
    const std::lock_guard lock(state_->mutex);
    if (songs <= 0 || (state_->songs >= songs && (state_->making || !state_->lists.empty()))) return;
    state_->songs = songs;
    state_->making = true;
  }
  QThreadPool::globalInstance()->start([state = state_, songs] {
    // The shares as the search cuts them: the first share's list takes every
    // song found in the end, each further one its own share's.
    const int parts = ThreadShares::CountFor(songs, 0);
    std::vector<QList<TSongPtr>> lists(size_t(parts > 0 ? parts : 1));
    for (size_t part = 0; part < lists.size(); ++part) {
      const qsizetype room = part == 0 ? songs
                                       : ThreadShares::First(songs, int(part) + 1, parts) -
                                             ThreadShares::First(songs, int(part), parts);
      lists[part].reserve(room);
      BringInPages(lists[part].data(), size_t(room) * sizeof(TSongPtr));
    }
    std::vector<QList<TSongPtr>> dropped;  // lists a later Prepare outgrew go outside the lock
    {
      const std::lock_guard lock(state->mutex);
      if (state->songs == songs) {
        dropped = std::move(state->lists);
        state->lists = std::move(lists);
        state->making = false;
      } else {
        dropped = std::move(lists);
      }
    }
    state->made.notify_all();
  });
}

std::vector<QList<TSongPtr>> SongSearchRoom::Take() {
  std::unique_lock lock(state_->mutex);
  // Waiting costs no more than the search making the room itself, which is what the thread is doing.
  state_->made.wait(lock, [this] { return !state_->making; });
  state_->songs = 0;
  std::vector<QList<TSongPtr>> lists;
  lists.swap(state_->lists);
  return lists;
}
