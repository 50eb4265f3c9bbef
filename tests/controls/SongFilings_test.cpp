#include "controls/SongFilings.h"

#include <gtest/gtest.h>

#include <functional>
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

// A table reserved for a library holds it in about 5/4 of a place a song,
// whatever the count, without growing: filled to its limit, thinned so that
// entries move back across the table's end, and filled again, it finds every
// song it holds and none it does not.
TEST(SongFilings, AReservedTableHoldsItsSongsInFiveQuartersOfAPlaceEach) {
  for (const qsizetype songs : {qsizetype(13), qsizetype(3000), qsizetype(5000), qsizetype(70001)}) {
    SCOPED_TRACE(songs);
    SongFilings table;
    table.Reserve(songs);
    const size_t places = table.Places();
    EXPECT_GE(places, size_t(songs * 5 / 4));
    EXPECT_LE(places, size_t(songs * 5 / 4) + 512);
    // Scattered over twice the songs' addresses: the odd ones are never filed.
    const auto song = [songs](qsizetype n) { return songAt(std::uintptr_t((n * 2 * 7919) % (songs * 4))); };
    const auto expectHeld = [&](const std::function<bool(qsizetype)>& held) {
      for (qsizetype n = 0; n < songs; ++n) {
        const SongFiling* filing = table.Find(song(n));
        ASSERT_EQ(filing != nullptr, held(n)) << n;
        if (filing != nullptr) ASSERT_EQ(filing->slot, n);
        ASSERT_FALSE(table.Contains(songAt(std::uintptr_t((n * 2 * 7919) % (songs * 4) + 1))));
      }
    };
    for (qsizetype n = 0; n < songs; ++n) table.Insert(song(n)).first->slot = n;
    EXPECT_EQ(table.Places(), places) << "grew while filling what it was reserved for";
    expectHeld([](qsizetype) { return true; });
    for (qsizetype n = 0; n < songs; n += 3) table.Erase(song(n));
    expectHeld([](qsizetype n) { return n % 3 != 0; });
    for (qsizetype n = 0; n < songs; n += 3) table.Insert(song(n)).first->slot = n;
    expectHeld([](qsizetype) { return true; });
    EXPECT_EQ(table.Size(), songs);
    EXPECT_EQ(table.Places(), places);
  }
}
