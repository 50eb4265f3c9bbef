#pragma once
// A taker of made songs made of a call at the place that walks.

#include <utility>

#include "library/MadeSongs.h"

template <class Call>
class MadeSongsCall final : public MadeSongs {
 public:
  explicit MadeSongsCall(Call call) : call_(std::move(call)) {}
  void Deliver(FoundFile&& file) override { call_(std::move(file)); }

 private:
  Call call_;
};
