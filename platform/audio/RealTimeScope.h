#pragma once
// Marks the mixing thread while it renders a block. Nothing inside may allocate, lock a contended
// mutex, log or touch files; a test build counts allocations made while a scope is active.

class RealTimeScope {
 public:
  RealTimeScope() { ++depth_; }
  ~RealTimeScope() { --depth_; }
  RealTimeScope(const RealTimeScope&) = delete;
  RealTimeScope& operator=(const RealTimeScope&) = delete;

  static bool active() { return depth_ > 0; }

 private:
  static thread_local int depth_;
};
