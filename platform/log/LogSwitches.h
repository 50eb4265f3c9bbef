#pragma once
// The first debug switch alone ("EnableDebug"), which a few informational
// lines follow; both switches together are Log::detailedEnabled.

namespace Log {

bool debugEnabled();

}  // namespace Log
