#pragma once
// Who asked the streaming service for a search or a top list: the song search
// window or the remote-control server. Results arrive on the GUI thread, in
// the order the requests completed; a failed request answers an empty list.

#include <QList>

#include "core/TSong.h"

class StreamingResultReceiver {
 public:
  virtual ~StreamingResultReceiver() = default;
  virtual void StreamingResults(const QList<TSongPtr>& songs) = 0;
};
