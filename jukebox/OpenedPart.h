#pragma once
// A hold on a part its owner made for the holder: it reaches the part like a pointer, and when it
// goes (or is reset) the owner ends the part. A window declares one where it kept the part itself
// before, so the part still goes at that point of the window's destruction.

#include <utility>

#include "jukebox/PartOwner.h"

template <class Part>
class OpenedPart {
 public:
  OpenedPart() = default;
  // owner ends part when this goes; both outlive the hold.
  OpenedPart(PartOwner<Part>& owner, Part& part) : owner_(&owner), part_(&part) {}
  ~OpenedPart() { reset(); }
  OpenedPart(const OpenedPart&) = delete;
  OpenedPart& operator=(const OpenedPart&) = delete;
  OpenedPart(OpenedPart&& other) noexcept
      : owner_(std::exchange(other.owner_, nullptr)), part_(std::exchange(other.part_, nullptr)) {}
  OpenedPart& operator=(OpenedPart&& other) noexcept {
    if (this != &other) {
      reset();
      owner_ = std::exchange(other.owner_, nullptr);
      part_ = std::exchange(other.part_, nullptr);
    }
    return *this;
  }

  // Ends the part now.
  void reset() {
    Part* part = std::exchange(part_, nullptr);
    PartOwner<Part>* owner = std::exchange(owner_, nullptr);
    if (part) owner->Close(*part);
  }

  Part* get() const { return part_; }
  Part* operator->() const { return part_; }
  Part& operator*() const { return *part_; }
  explicit operator bool() const { return part_ != nullptr; }

 private:
  PartOwner<Part>* owner_ = nullptr;
  Part* part_ = nullptr;
};
