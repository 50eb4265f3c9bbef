#pragma once
// Run by the "No sound" device on its virtual clock before each block it
// renders, outside the render path.

class VirtualBlockHook {
 public:
  virtual ~VirtualBlockHook() = default;
  virtual void BeforeVirtualBlock() = 0;
};
