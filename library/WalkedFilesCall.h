#pragma once
// A walk's listener made of a call at the place that walks, for walks whose
// handling of each file is a few lines beside the walk.

#include <utility>

#include "library/WalkedFiles.h"

template <class Call>
class WalkedFilesCall final : public WalkedFiles {
 public:
  explicit WalkedFilesCall(Call call) : call_(std::move(call)) {}
  void Found(const QString& root, const QString& folder, QStringView name) override {
    call_(root, folder, name);
  }

 private:
  Call call_;
};
