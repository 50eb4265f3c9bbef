#pragma once
// A step a test runs from inside a stand-in while the code under test calls it: a recording, a
// nested call, a failure. A stand-in without a step does only its own counting.

class TestStep {
 public:
  virtual ~TestStep() = default;
  virtual void Run() = 0;
};
