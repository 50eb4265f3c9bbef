#pragma once
// Whoever made a part for someone else to hold, and ends it when that hold ends (see OpenedPart).

template <class Part>
class PartOwner {
 public:
  // The hold on part has ended: the part goes now.
  virtual void Close(Part& part) = 0;

 protected:
  ~PartOwner() = default;
};
