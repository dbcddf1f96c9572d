// The lanes' target counts agree with a plain map through growth, probe runs and removals in any
// order.
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <vector>

#include "tween/lib/PointerCounts.h"

namespace tween {
namespace {

TEST(PointerCounts, AgreeWithAMapThroughGrowthAndRemovalsInAnyOrder) {
  // Values of one array, as tween targets usually are, so their addresses share low bits.
  std::vector<float> values(3000);
  PointerCounts counts;
  std::map<const void*, uint32_t> expected;
  std::mt19937 random(7);
  std::vector<const void*> held;  // one entry per holder
  for (int round = 0; round < 20000; ++round) {
    const bool add = held.empty() || random() % 3 != 0;
    if (add) {
      const void* p = &values[random() % values.size()];
      held.push_back(p);
      ASSERT_EQ(counts.Add(p), ++expected[p]) << "round " << round;
    } else {
      const std::size_t i = random() % held.size();
      const void* p = held[i];
      held[i] = held.back();
      held.pop_back();
      const uint32_t left = --expected[p];
      if (left == 0) expected.erase(p);
      ASSERT_EQ(counts.Remove(p), left) << "round " << round;
    }
    ASSERT_EQ(counts.size(), expected.size()) << "round " << round;
  }
  for (const float& v : values) {
    const auto it = expected.find(&v);
    ASSERT_EQ(counts.Count(&v), it == expected.end() ? 0u : it->second);
  }
  counts.Clear();
  EXPECT_EQ(counts.size(), 0u);
  EXPECT_EQ(counts.Count(&values[0]), 0u);
  EXPECT_EQ(counts.Add(&values[0]), 1u);
}

}  // namespace
}  // namespace tween
