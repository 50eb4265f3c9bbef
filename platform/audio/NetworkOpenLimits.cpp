/*
 * Decides, each time it is asked, whether a stream being opened has used up its time or its bytes,
 * and records which limit stopped it.
 */
#include "platform/audio/NetworkOpenLimits.h"

extern "C" {
#include <libavformat/avio.h>
}

void NetworkOpenLimits::start(Clock::duration connectTime, Clock::duration bodyTime) {
  deadline_ = Clock::now() + connectTime;
  bodyTime_ = bodyTime;
  bodyStarted_ = false;
  budget_ = -1;
  budgetFrom_ = 0;
  budgetSpent_.store(false);
  deadlineMissed_.store(false);
  active_.store(true);
}

void NetworkOpenLimits::setReadBudget(int64_t bytes, int64_t readSoFar) {
  budget_ = bytes;
  budgetFrom_ = readSoFar;
}

bool NetworkOpenLimits::exceeded(const AVIOContext* body) {
  if (!active_.load()) return false;
  const Clock::time_point now = Clock::now();
  if (body && !bodyStarted_) {
    // The headers are in: the body's time counts from here.
    bodyStarted_ = true;
    deadline_ = now + bodyTime_;
  }
  if (now > deadline_) {
    deadlineMissed_.store(true);
    return true;
  }
  // Only a count past the budget stops the reading: with budgetFrom_ 1000 and budget_ 500, 1500
  // bytes still pass and 1501 do not.
  if (body && budget_ >= 0 && body->bytes_read - budgetFrom_ > budget_) {
    budgetSpent_.store(true);
    return true;
  }
  return false;
}
