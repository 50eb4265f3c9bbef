#pragma once
// The main queue's view over a rig's queue, as the main window sets it up: in a window, its paint
// timer stopped so that a test steps the paint tick itself, with a skip menu.

#include <QMenu>
#include <QWidget>
#include <memory>

#include "playback/TMyQueue.h"
#include "tests/playback/QueueFixture.h"

namespace queuetest {

class QueueViewRig : public QueueRig {
 public:
  QueueViewRig() { makeView(); }
  ~QueueViewRig() override { view.reset(); }

  // A fresh queue of the rig's own with a fresh view on it.
  void makeQueueAndView() {
    view.reset();
    makeQueue();
    makeView();
  }

  // A fresh view on the rig's queue.
  void makeView() {
    view = std::make_unique<TMyQueue>(&window);
    view->TickByHand();
    view->SetAnimate(true);
    view->SetSkipMenu(&skipMenu);
    view->SetQueue(queue);
  }

  // Admits the songs at once, in order and free, so the view shows them as queued.
  void showSongs(const QList<TSongPtr>& songs) {
    queue->LockSongs();
    for (const TSongPtr& song : songs) queue->AddSongToQueue(song, false, true);
    queue->UnlockSongs();
  }

  QWidget window;
  QMenu skipMenu;
  std::unique_ptr<TMyQueue> view;
};

class QueueViewTest : public ::testing::Test, public QueueViewRig {
 protected:
  void TearDown() override {
    if (queue) expectQueueConsistent(*queue, &skipMenu);
  }
};

}  // namespace queuetest
