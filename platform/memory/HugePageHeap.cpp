/*
 * Works out the settings text a later program should start with and puts it in this process's
 * environment, which that program inherits. SetForNextProgram writes only when TunablesWith
 * returns something other than the present value, so a second call changes nothing and returns
 * false.
 */
#include "platform/memory/HugePageHeap.h"

#include <cstdlib>
#include <cstring>

namespace {
constexpr const char* kSetting = "glibc.malloc.hugetlb";
// Huge pages where the system offers them on request (transparent huge pages).
constexpr const char* kOnHugePages = "glibc.malloc.hugetlb=1";

// Whether the colon-separated list names the setting.
bool namesSetting(const char* tunables) {
  const std::size_t length = std::strlen(kSetting);
  for (const char* at = tunables; *at != '\0';) {
    const char* end = std::strchr(at, ':');
    if (end == nullptr) end = at + std::strlen(at);
    // The '=' must follow the name at once, so glibc.malloc.hugetlbx=1 does not count; the value
    // is not looked at, so glibc.malloc.hugetlb=0 is kept.
    if (std::size_t(end - at) > length && std::strncmp(at, kSetting, length) == 0 && at[length] == '=')
      return true;
    at = *end == ':' ? end + 1 : end;
  }
  return false;
}
}  // namespace

std::string HugePageHeap::TunablesWith(const char* tunables) {
  if (tunables == nullptr || *tunables == '\0') return kOnHugePages;
  if (namesSetting(tunables)) return tunables;
  return std::string(tunables) + ':' + kOnHugePages;
}

bool HugePageHeap::SetForNextProgram() {
  const char* now = std::getenv(kVariable);
  const std::string wanted = TunablesWith(now);
  if (now != nullptr && wanted == now) return false;
  return ::setenv(kVariable, wanted.c_str(), 1) == 0;
}
