#include "engine/core/SlotTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
namespace {

TEST(SlotTable, PairsNameTheirSlotUntilItIsReleasedAndNeverAfter) {
  SlotTable<std::string, 2> table;  // chunks of four: the test crosses several
  EXPECT_EQ(table.Find(0, 1), nullptr);
  EXPECT_EQ(table.Find(1, 1), nullptr);

  const uint32_t a = table.Acquire();
  EXPECT_NE(a, 0u);
  const uint32_t generationA = table.generation(a);
  EXPECT_NE(generationA, 0u);
  table[a] = "a";
  ASSERT_NE(table.Find(a, generationA), nullptr);
  EXPECT_EQ(*table.Find(a, generationA), "a");
  EXPECT_EQ(table.Find(a, generationA + 1), nullptr);

  table.Release(a);
  EXPECT_FALSE(table.live(a));
  EXPECT_EQ(table.Find(a, generationA), nullptr);
  // The released slot comes back first, under a new generation; the old pair stays stale.
  const uint32_t again = table.Acquire();
  EXPECT_EQ(again, a);
  EXPECT_NE(table.generation(again), generationA);
  EXPECT_EQ(table.Find(a, generationA), nullptr);
  EXPECT_EQ(table[again], "a");  // the value is the owner's to reset
}

TEST(SlotTable, SlotsKeepTheirAddressesWhileTheTableGrows) {
  SlotTable<int, 2> table;
  const uint32_t first = table.Acquire();
  table[first] = 7;
  const int* value = &table[first];
  const uint32_t* word = table.generationWord(first);
  std::vector<uint32_t> more;
  for (int k = 0; k < 40; ++k) more.push_back(table.Acquire());
  EXPECT_EQ(&table[first], value);
  EXPECT_EQ(*value, 7);
  EXPECT_EQ(table.generationWord(first), word);
  EXPECT_EQ(table.end(), 42u);  // 0 unused, then 41 slots
  table.Release(first);
  EXPECT_EQ(*word, table.generation(first));  // the word follows the slot's generation
}

#ifndef NDEBUG
TEST(SlotTableDeathTest, MisuseIsAnAssertionInTheDevBuild) {
  SlotTable<int> table;
  const uint32_t i = table.Acquire();
  table.Release(i);
  EXPECT_DEATH(table.Release(i), "released twice");
  EXPECT_DEATH(table[i], "freed slot");
  EXPECT_DEATH(table.Release(0), "never handed out");
  EXPECT_DEATH(table[5], "never handed out");
}
#endif

}  // namespace
}  // namespace engine
