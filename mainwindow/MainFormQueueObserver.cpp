/*
 * Hands song changes in the main queue on to the main window.
 */
#include "mainwindow/MainFormQueueObserver.h"

#include "mainwindow/TMainForm.h"
#include "playback/PlayQueue.h"

MainFormQueueObserver::MainFormQueueObserver(TMainForm& form, PlayQueue& queue)
    : form_(form), queue_(&queue) {
  queue_->AddObserver(*this);
}

MainFormQueueObserver::~MainFormQueueObserver() {
  // Null once QueueGone has run: a queue already gone must not be called.
  if (queue_) queue_->RemoveObserver(*this);
}

void MainFormQueueObserver::QueueChanged(const QList<TSongPtr>& songs) { form_.QueueQueueChanged(songs); }
