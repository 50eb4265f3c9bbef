/*
 * Checks how the glibc huge page setting gets into the environment variable that a program reads
 * its malloc tunables from at its start. The first test covers the text alone: the setting goes
 * behind a colon at the end of the list, unless the list already names it. The second changes the
 * real variable and puts it back.
 */
#include "platform/memory/HugePageHeap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

TEST(HugePageHeap, TheSettingIsAddedToWhatTheVariableSaysUnlessItSaysItAlready) {
  struct Case {
    const char* tunables;  // null: unset
    const char* expected;
  };
  const Case cases[] = {
      {nullptr, "glibc.malloc.hugetlb=1"},
      {"", "glibc.malloc.hugetlb=1"},
      {"glibc.malloc.arena_max=2", "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1"},
      {"glibc.malloc.arena_max=2:glibc.malloc.tcache_count=0",
       "glibc.malloc.arena_max=2:glibc.malloc.tcache_count=0:glibc.malloc.hugetlb=1"},
      // The user's own choice stands, wherever it is in the list.
      {"glibc.malloc.hugetlb=0", "glibc.malloc.hugetlb=0"},
      {"glibc.malloc.arena_max=2:glibc.malloc.hugetlb=2", "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=2"},
      // A longer name that starts the same is another setting.
      {"glibc.malloc.hugetlbx=0", "glibc.malloc.hugetlbx=0:glibc.malloc.hugetlb=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tunables == nullptr ? "<unset>" : c.tunables);
    EXPECT_EQ(HugePageHeap::TunablesWith(c.tunables), c.expected);
  }
}

TEST(HugePageHeap, SetForNextProgramSetsTheVariableOnce) {
  const char* before = std::getenv(HugePageHeap::kVariable);
  // Copied into a string before setenv(), which may invalidate the pointer from getenv(); nullopt
  // keeps an unset variable apart from an empty one.
  const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
  ::setenv(HugePageHeap::kVariable, "glibc.malloc.arena_max=3", 1);
  EXPECT_TRUE(HugePageHeap::SetForNextProgram());
  EXPECT_STREQ(std::getenv(HugePageHeap::kVariable), "glibc.malloc.arena_max=3:glibc.malloc.hugetlb=1");
  // The setting is there by now, so the call reports that nothing changed and does not append it
  // twice.
  EXPECT_FALSE(HugePageHeap::SetForNextProgram());
  EXPECT_STREQ(std::getenv(HugePageHeap::kVariable), "glibc.malloc.arena_max=3:glibc.malloc.hugetlb=1");
  if (saved) {
    ::setenv(HugePageHeap::kVariable, saved->c_str(), 1);
  } else {
    ::unsetenv(HugePageHeap::kVariable);
  }
}
