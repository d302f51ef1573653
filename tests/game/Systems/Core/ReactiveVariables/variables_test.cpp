#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"
#include "game/Systems/Core/ReactiveVariables/FloatVariable.h"
#include "game/Systems/Core/ReactiveVariables/IntVariable.h"
#include "game/Systems/Core/ReactiveVariables/StringVariable.h"
#include "game/Systems/Core/ReactiveVariables/Vector2Variable.h"
#include "game/Systems/Core/ReactiveVariables/Vector3Variable.h"

using namespace engine;
using namespace Orvane::Systems::Core::ReactiveVariables;

namespace {

// Two distinct sample values per variable type.
template <class V>
struct Samples;
template <>
struct Samples<BoolVariable> {
  static bool a() { return true; }
  static bool b() { return false; }
};
template <>
struct Samples<FloatVariable> {
  static float a() { return 2.5f; }
  static float b() { return -0.125f; }
};
template <>
struct Samples<IntVariable> {
  static int32_t a() { return 150; }
  static int32_t b() { return -7; }
};
template <>
struct Samples<StringVariable> {
  static std::string a() { return "a \"quoted\"\nline"; }
  static std::string b() { return ""; }
};
template <>
struct Samples<Vector2Variable> {
  static Vector2 a() { return {1, 2}; }
  static Vector2 b() { return {-3, 0.5f}; }
};
template <>
struct Samples<Vector3Variable> {
  static Vector3 a() { return {1, 2, 3}; }
  static Vector3 b() { return {0, -4, 9}; }
};

struct Watcher : Object {
  int calls = 0;
  void OnChanged() { ++calls; }
};

template <class V>
class ReactiveVariableTest : public ::testing::Test {
 protected:
  Runtime rt;
};
using VariableTypes =
    ::testing::Types<BoolVariable, FloatVariable, IntVariable, StringVariable, Vector2Variable, Vector3Variable>;
TYPED_TEST_SUITE(ReactiveVariableTest, VariableTypes);

TYPED_TEST(ReactiveVariableTest, EveryWriteNotifiesAndOnlyThoseThroughValue) {
  using S = Samples<TypeParam>;
  TypeParam var;
  Watcher own, base;
  var.onValueChanged.template Add<&Watcher::OnChanged>(&own);
  static_cast<Variable&>(var).onValueChanged.template Add<&Watcher::OnChanged>(&base);
  // A handler reads the new value when it is told.
  typename TypeParam::ValueType seen{};
  var.onValueChanged.Add(Delegate<>::Function([&] { seen = var.Value(); }));

  var.SetValue(S::a());
  EXPECT_EQ(var.Value(), S::a());
  EXPECT_EQ(seen, S::a());
  var.SetValue(S::a());  // the same value again still notifies
  EXPECT_EQ(own.calls, 2);

  var.SetValEventless(S::b());
  EXPECT_EQ(var.Value(), S::b());
  var.ResetValue();  // does nothing for a reactive variable
  EXPECT_EQ(var.Value(), S::b());
  EXPECT_EQ(own.calls, 2);

  var.defaultValue = S::a();
  var.Reset();  // the authoring reset writes the default quietly
  EXPECT_EQ(var.Value(), S::a());
  EXPECT_EQ(own.calls, 2);

  // The base class's list of the same name is never fired by a reactive variable.
  EXPECT_EQ(base.calls, 0);
}

TEST(ReactiveVariable, SetValEventlessOnAnIntVariable) {
  IntVariable v;
  Watcher w;
  v.onValueChanged.Add<&Watcher::OnChanged>(&w);
  v.SetValEventless(5);
  EXPECT_EQ(v.Value(), 5);
  EXPECT_EQ(w.calls, 0);
}

// A handler that writes the variable again re-enters the notification over a fresh snapshot.
TEST(ReactiveVariable, WriteFromInsideTheNotificationReenters) {
  IntVariable v;
  std::vector<int32_t> seen;
  v.onValueChanged.Add(Delegate<>::Function([&] {
    seen.push_back(v.Value());
    if (v.Value() < 3) v.SetValue(v.Value() + 1);
  }));
  v.SetValue(1);
  EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3}));
}

}  // namespace
