/*
 * Checks that a Result carries either a value or an error text, for a move-only type and for void,
 * and that reading the absent side stops the program where assertions are compiled in.
 */
#include "engine/core/Result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace engine {
namespace {

// The return of a plain unique_ptr also shows that a value converts to a successful Result by
// itself.
Result<std::unique_ptr<int>> Parse(bool good) {
  if (!good) return Result<std::unique_ptr<int>>::Failure("'x.json' at $.a: expected a number");
  return std::make_unique<int>(7);
}

TEST(Result, HoldsTheValueOrTheReasonAndMovesOnlyValues) {
  Result<std::unique_ptr<int>> good = Parse(true);
  ASSERT_TRUE(good);
  EXPECT_EQ(**good, 7);
  std::unique_ptr<int> taken = std::move(*good);  // a move-only value can be taken out
  EXPECT_EQ(*taken, 7);

  Result<std::unique_ptr<int>> bad = Parse(false);
  EXPECT_FALSE(bad);
  EXPECT_EQ(bad.error(), "'x.json' at $.a: expected a number");

  // With no value to hold, a default-constructed Result<void> means success.
  Result<void> done;
  EXPECT_TRUE(done);
  Result<void> failed = Result<void>::Failure("disk full");
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "disk full");
}

#ifndef NDEBUG
TEST(ResultDeathTest, ReadingTheWrongSideIsAnAssertion) {
  Result<int> good = 3;
  Result<int> bad = Result<int>::Failure("no");
  EXPECT_DEATH(static_cast<void>(good.error()), "error of a successful result");
  EXPECT_DEATH(static_cast<void>(bad.value()), "value of a failed result");
}
#endif

}  // namespace
}  // namespace engine
