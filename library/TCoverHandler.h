#pragma once
// The cover-art cache shared by the list views, the queue and the remote
// control. One instance, owned by the object factory.

class TCoverHandler {
 public:
  TCoverHandler();
  ~TCoverHandler();
  TCoverHandler(const TCoverHandler&) = delete;
  TCoverHandler& operator=(const TCoverHandler&) = delete;
};
