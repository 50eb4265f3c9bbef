#include "controls/SongFilings.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>
#include <vector>

namespace {
// Song addresses as the table sees them: never dereferenced, 16 bytes apart
// like allocations, in runs and scattered, so probe runs wrap and collide.
const TSong* songAt(std::uintptr_t n) { return reinterpret_cast<const TSong*>(0x10000 + n * 16); }
}  // namespace

TEST(SongFilings, AgreesWithAMapThroughInsertsErasesGrowthAndClear) {
  struct Case {
    const char* name;
    int operations;
    std::uintptr_t spread;  // addresses drawn from this many
    qsizetype reserve;
  } const cases[] = {
      {"few songs, many erases", 4000, 40, 0},
      {"a library filed and thinned", 60000, 30000, 0},
      {"reserved ahead", 60000, 30000, 40000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SongFilings table;
    table.Reserve(c.reserve);
    std::unordered_map<const TSong*, qsizetype> model;
    std::mt19937 random(7);
    for (int i = 0; i < c.operations; ++i) {
      const TSong* song = songAt(random() % c.spread);
      if (random() % 3 != 0) {
        const auto [filing, made] = table.Insert(song);
        ASSERT_EQ(made, !model.contains(song));
        if (made) {
          ASSERT_EQ(filing->slot, 0);
          ASSERT_EQ(filing->own, nullptr);
          filing->slot = i;
          model[song] = i;
        }
        ASSERT_EQ(filing->slot, model[song]);
      } else {
        table.Erase(song);
        model.erase(song);
      }
      ASSERT_EQ(table.Size(), qsizetype(model.size()));
    }
    for (std::uintptr_t n = 0; n < c.spread; ++n) {
      const auto held = model.find(songAt(n));
      const SongFiling* filing = table.Find(songAt(n));
      ASSERT_EQ(filing != nullptr, held != model.end()) << n;
      if (filing != nullptr) {
        EXPECT_EQ(filing->slot, held->second);
      }
    }
    table.Clear();
    EXPECT_EQ(table.Size(), 0);
    EXPECT_FALSE(table.Contains(songAt(0)));
    EXPECT_TRUE(table.Insert(songAt(0)).second);  // usable again after Clear
  }
}
