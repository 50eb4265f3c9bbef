#pragma once
// Takes the walked files back with their songs, in the walk's order, on the
// walk's thread.

struct FoundFile;

class MadeSongs {
 public:
  virtual ~MadeSongs() = default;
  virtual void Deliver(FoundFile&& file) = 0;
};
