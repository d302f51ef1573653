/*
 * Checks the helper functions for colours, numbers, strings, collections, conversions, scene
 * objects, vectors, rectangles, text and visibility against known values. Many tests are tables of
 * input and expected result, with range edges and refused inputs beside the ordinary ones. Two
 * shuffle tests seed the shared generator twice and rebuild the expected order themselves, so they
 * depend on how many draws a helper makes and in what order. Tests that create scene objects keep
 * a local Runtime alive while they use them.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <set>
#include <span>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Systems/Utility/CollectionExtensions.h"
#include "game/Systems/Utility/ColorExtensions.h"
#include "game/Systems/Utility/CompExtensions.h"
#include "game/Systems/Utility/ConvertibleExtensions.h"
#include "game/Systems/Utility/NumberExtensions.h"
#include "game/Systems/Utility/RectLayoutExtensions.h"
#include "game/Systems/Utility/SceneObjectExtensions.h"
#include "game/Systems/Utility/StringExtensions.h"
#include "game/Systems/Utility/TransformExtensions.h"
#include "game/Systems/Utility/UITextExtensions.h"
#include "game/Systems/Utility/VectorExtensions.h"

using namespace Orvane::Systems::Utility;
using engine::Color;

// Leaves a gap between its values: 2 has no name, which EnumToInt is later asked about.
enum class Fruit { Apple = 0, Pear = 3 };
// Supplies the names that TryParse matches text against. A specialisation must be declared before
// the first use that needs it, so it stands ahead of the tests.
template <>
struct Orvane::Systems::Utility::EnumNames<Fruit> {
  static constexpr std::array values{std::pair{"Apple", Fruit::Apple}, std::pair{"Pear", Fruit::Pear}};
};

namespace {

// Six digits give an opaque colour and eight carry the alpha in the last pair. Hashes are removed
// wherever they stand, and letter case does not matter.
TEST(ColorExtensionsTest, HexParsingFormattingAndTags) {
  Color c = ColorExtensions::HexStringToColor("#FF8000");
  EXPECT_EQ(c, Color(1, 128 / 255.0f, 0, 1));
  EXPECT_FLOAT_EQ(ColorExtensions::HexStringToColor("FF800080").a, 128 / 255.0f);
  EXPECT_EQ(ColorExtensions::HexStringToColor("##00ff00"), Color(0, 1, 0, 1));
  // The refused texts have four digits, letters outside the hexadecimal range, an odd seven
  // digits, and a first pair made of blanks alone.
  for (const char* bad : {"#FF80", "GG0000", "#FF80000", "  0000"})
    EXPECT_THROW(ColorExtensions::HexStringToColor(bad), std::invalid_argument) << bad;
  // Digits are read in pairs at fixed places once the hashes are gone; a blank beside a digit
  // is allowed, so one pair can hold a single digit.
  struct Hex {
    const char* text;
    Color color;
  };
  // "#F 0 8 " is read as the pairs "F ", "0 " and "8 ", so 15, 0 and 8. The last row gives ten
  // digits, and its fifth pair is ignored.
  for (Hex hex : {Hex{"#F 0 8 ", Color(15 / 255.0f, 0, 8 / 255.0f, 1)},
                  {"# 1 2 3", Color(1 / 255.0f, 2 / 255.0f, 3 / 255.0f, 1)},
                  {"#102030#40", Color(16 / 255.0f, 32 / 255.0f, 48 / 255.0f, 64 / 255.0f)},
                  {"10203040FF", Color(16 / 255.0f, 32 / 255.0f, 48 / 255.0f, 64 / 255.0f)}})
    EXPECT_EQ(ColorExtensions::HexStringToColor(hex.text), hex.color) << hex.text;

  // 0.5 * 255 = 127.5 is cut to 127, which is 7F, and the alpha of 0.2 does not appear in the
  // text.
  EXPECT_EQ(ColorExtensions::ToRGBHex({1, 0.5f, 0, 0.2f}), "#FF7F00");
  EXPECT_EQ(ColorExtensions::AsByte(0.5f), 127);
  // Values outside 0 to 1 are held at the ends of the byte range, unlike the alpha from
  // DecreaseAlpha below.
  EXPECT_EQ(ColorExtensions::AsByte(-3.0f), 0);
  EXPECT_EQ(ColorExtensions::AsByte(7.0f), 255);
  EXPECT_EQ(ColorExtensions::AsHexColoredText("hi", "#FF0000"), "<color=#FF0000>hi</color>");
  EXPECT_FLOAT_EQ(ColorExtensions::DecreaseAlpha({0, 0, 0, 0.2f}, 0.5f).a, -0.3f);  // not clamped
}

// Halves go to the even neighbour, so 0.5 gives 0 while 1.5 and 2.5 both give 2; other fractions
// go to the nearest integer. NaN and results that do not fit an int throw.
TEST(NumberExtensionsTest, RoundingTable) {
  struct Case {
    float in;
    int toInt;
  };
  for (Case c : {Case{0.5f, 0}, {1.5f, 2}, {-0.5f, 0}, {2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {2.6f, 3}})
    EXPECT_EQ(FloatExtensions::ToInt(c.in), c.toInt) << c.in;
  EXPECT_THROW(FloatExtensions::ToInt(3e9f), std::overflow_error);
  EXPECT_THROW(DoubleExtensions::ToInt(std::nan("")), std::overflow_error);
  // The 32-bit edges: a half past the largest value rounds out of range, a half below the
  // smallest rounds to it (its even neighbour).
  EXPECT_EQ(DoubleExtensions::ToInt(2147483647.4), std::numeric_limits<int>::max());
  EXPECT_EQ(DoubleExtensions::ToInt(-2147483648.5), std::numeric_limits<int>::min());
  // 2147483647.5 rounds to its even neighbour 2147483648, one past the largest int, and
  // -2147483648.6 rounds to -2147483649, one below the smallest.
  for (double out : {2147483647.5, -2147483648.6, std::numeric_limits<double>::infinity()})
    EXPECT_THROW(DoubleExtensions::ToInt(out), std::overflow_error) << out;
  // The same rounding at a given number of decimals: 1.25 lies exactly between 1.2 and 1.3 and
  // goes to the even 1.2.
  struct Rd {
    float in;
    int digits;
    float out;
  };
  for (Rd c : {Rd{2.5f, 0, 2.0f},
               {3.5f, 0, 4.0f},
               {-2.5f, 0, -2.0f},
               {1.25f, 1, 1.2f},
               {0.125f, 2, 0.12f},
               {2.675f, 2, 2.67f} /* the float lies below the half */,
               {1.5f, 15, 1.5f}})
    EXPECT_FLOAT_EQ(FloatExtensions::RoundToDigit(c.in, c.digits), c.out) << c.in << " to " << c.digits;
  // Outside the digits a double can scale by, the call is refused instead of returning NaN.
  for (int digits : {-1, 16, 400})
    EXPECT_THROW(FloatExtensions::RoundToDigit(1.0f, digits), std::out_of_range) << digits;

  struct R5 {
    int in, out;
  };
  // The results match (i + 4) / 5 * 5 with division that cuts toward zero: 7 gives 11 / 5 = 2, so
  // 10. For negatives the cut goes upward as well: -7 gives -3 / 5 = 0, and -10 gives -6 / 5 = -1,
  // so -5.
  for (R5 c : {R5{7, 10}, {10, 10}, {-7, 0}, {-10, -5}, {0, 0}, {1, 5}})
    EXPECT_EQ(IntExtensions::roundUp5(c.in), c.out) << c.in;
  EXPECT_EQ(IntExtensions::Abs(-4), 4);
  // 2147483642 still has the multiple 2147483645 above it within int. For 2147483646 the next one
  // would be 2147483650, which does not fit, so that call throws.
  EXPECT_EQ(IntExtensions::roundUp5(std::numeric_limits<int>::max() - 5), 2147483645);
  EXPECT_THROW(IntExtensions::roundUp5(std::numeric_limits<int>::max() - 1), std::overflow_error);
}

// The Try functions give an empty result for text they refuse, while IntParse and DoubleParse turn
// the refusal into 0. Surrounding blanks and a single leading sign are accepted for integers.
TEST(StringExtensionsTest, ParsingTable) {
  EXPECT_EQ(StringExtensions::TryIntParse(" 42 "), 42);
  EXPECT_EQ(StringExtensions::TryIntParse("+7"), 7);
  for (const char* bad : {"4.2", "", "12abc", "99999999999", "+-1"})
    EXPECT_FALSE(StringExtensions::TryIntParse(bad)) << bad;
  // The same digits that TryIntParse refuses above: they fit 64 bits but not 32.
  EXPECT_EQ(StringExtensions::TryLongParse("99999999999"), 99999999999LL);
  EXPECT_EQ(StringExtensions::TryDoubleParse("1,000.5"), 1000.5);
  EXPECT_EQ(StringExtensions::TryDoubleParse("-2.5e3"), -2500.0);
  EXPECT_FALSE(StringExtensions::TryDoubleParse("1.2.3"));
  // Group separators anywhere in the integer part once a digit was read.
  EXPECT_EQ(StringExtensions::TryDoubleParse("1,,2"), 12.0);
  EXPECT_EQ(StringExtensions::TryDoubleParse("1,"), 1.0);
  // A comma is refused before the first digit, after the decimal point and in the exponent.
  for (const char* bad : {",5", "1.5,3", "1e5,0"}) EXPECT_FALSE(StringExtensions::TryDoubleParse(bad)) << bad;
  // A finite number beyond the type's range does not parse as it; beyond the small end it
  // reads zero; only the word gives infinity.
  EXPECT_FALSE(StringExtensions::TryFloatParse("1e39"));
  // The largest float is about 3.4e38, so this value lies just outside it.
  EXPECT_FALSE(StringExtensions::TryFloatParse("-3.5e38"));
  EXPECT_FALSE(StringExtensions::TryDoubleParse("1e400"));
  EXPECT_EQ(StringExtensions::TryFloatParse("0.000001e-50"), 0.0f);
  EXPECT_EQ(StringExtensions::TryDoubleParse("1e-400"), 0.0);
  EXPECT_EQ(StringExtensions::TryFloatParse("-Infinity"), -std::numeric_limits<float>::infinity());
  // The overflow reaches the caller as 0 here, just as bad text does; where that must be told
  // apart from a real zero, the Try form is needed.
  EXPECT_EQ(StringExtensions::DoubleParse("1e400"), 0.0);
  EXPECT_FLOAT_EQ(*StringExtensions::TryFloatParse("0.25"), 0.25f);
  EXPECT_EQ(StringExtensions::IntParse("x"), 0);

  // int first, then float: "0.1" comes back as the float value widened to double.
  EXPECT_EQ(StringExtensions::NumberParse<double>("3"), 3.0);
  EXPECT_EQ(StringExtensions::NumberParse<double>("0.1"), static_cast<double>(0.1f));
  // Too large for a float: the double parse still gives the value.
  EXPECT_EQ(StringExtensions::NumberParse<double>("1e300"), 1e300);
  // An integral result rounds halves to even and refuses what does not fit.
  EXPECT_EQ(StringExtensions::NumberParse<int>("2.5"), 2);
  EXPECT_EQ(StringExtensions::NumberParse<int>("-7"), -7);
  EXPECT_THROW(StringExtensions::NumberParse<int>("1e20"), std::overflow_error);
  // The message is compared in full, and FAIL() covers the case where nothing is thrown.
  try {
    StringExtensions::NumberParse<double>("abc");
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(),
                 "The passed in string: [abc] is not an int, float, or even double and you are trying to parse it. Use "
                 "TryParse instead.");
  }

  // Starts on Pear so that the reset can be seen: a failed parse writes Apple into the output
  // instead of leaving it alone.
  Fruit f = Fruit::Pear;
  EXPECT_TRUE(StringExtensions::TryParse("Pear", f));
  EXPECT_EQ(f, Fruit::Pear);
  EXPECT_FALSE(StringExtensions::TryParse("3", f));  // numeric text is not a name
  EXPECT_EQ(f, Fruit::Apple);

  // Year-first text may carry a time, and text with slashes is read month first, since 24 cannot
  // be a month. 30 February has the right form but is no calendar day, so it is refused.
  EXPECT_EQ(StringExtensions::TryDateTimeParse("2026-02-28 13:05:09"), (DateTime{2026, 2, 28, 13, 5, 9}));
  EXPECT_EQ(StringExtensions::TryDateTimeParse("12/24/2026"), (DateTime{2026, 12, 24}));
  EXPECT_FALSE(StringExtensions::TryDateTimeParse("2026-02-30"));
}

TEST(StringExtensionsTest, WordsLettersAndDiacritics) {
  // The split is at single spaces, so the double space yields an empty word. It is reversed along
  // with the others, which keeps the gap between "one" and "two".
  EXPECT_EQ(StringExtensions::ReversedWords("one  two three"), "three two  one");
  // é takes two bytes in UTF-8, so the first letter has to be handled as a whole character and not
  // as the first byte.
  EXPECT_EQ(StringExtensions::FirstLetterToUpperCase("élan vital"), "Élan vital");
  EXPECT_THROW(StringExtensions::FirstLetterToUpperCase(""), std::invalid_argument);
  EXPECT_EQ(StringExtensions::RemoveDiacritics("Crème brûlée, Ångström"), "Creme brulee, Angstrom");
  // Composition comes back for what had no mark to drop (Hangul syllables), and a NUL inside
  // the text does not end it.
  EXPECT_EQ(StringExtensions::RemoveDiacritics("\u1100\u1161 e\u0301"), "\uAC00 e");
  // The length is given because a plain literal would end at the NUL. é is two bytes and e is one,
  // so five bytes become four.
  EXPECT_EQ(StringExtensions::RemoveDiacritics(std::string("a\0\u00E9b", 5)), std::string("a\0eb", 4));
  // The cast gives the null a string pointer type; a null pointer counts as empty.
  EXPECT_TRUE(StringExtensions::EmptyOrNull(static_cast<const std::string*>(nullptr)));
}

TEST(CollectionExtensionsTest, PicksSwapsAndQueries) {
  engine::Random::InitState(7);
  std::vector<int> v{1, 2, 3, 4};
  for (int i = 0; i < 50; ++i) EXPECT_TRUE(ArrayExtensions::Contains(v, ArrayExtensions::Random(v)));
  std::vector<int> empty;
  EXPECT_THROW(ArrayExtensions::Random(empty), std::out_of_range);
  // The three draws must be distinct. v holds no equal values, so two equal neighbours after
  // sorting would mean that one element was drawn twice.
  auto three = ArrayExtensions::Random(v, 3);
  std::sort(three.begin(), three.end());
  EXPECT_EQ(std::adjacent_find(three.begin(), three.end()), three.end());
  // Distinct is judged by value: three fives offer a single different value, fewer than the two
  // asked for.
  std::vector<int> dup{5, 5, 5};
  EXPECT_THROW(ListExtensions::Random(dup, 2), std::out_of_range);  // would never finish
  EXPECT_EQ(ListExtensions::Random(v, [](int x) { return x > 3; }), 4);
  // Returns a shortened copy; v keeps its four elements for the swaps below.
  EXPECT_EQ(ArrayExtensions::RemoveAt(v, 1), (std::vector<int>{1, 3, 4}));

  engine::LogCapture log;
  ArrayExtensions::SwapObjectsAtIndexes(v, 0, 3);
  EXPECT_EQ(v, (std::vector<int>{4, 2, 3, 1}));
  // Index 4 equals the count and so lies one past the end. The list stays as it is and a warning
  // is logged.
  ListExtensions::SwapObjectsAtIndexes(v, 1, 4);
  EXPECT_EQ(log.texts(engine::LogLevel::Warning),
            (std::vector<std::string>{": Could not swap indexes: [1, 4]. List count too low: [4]."}));

  // An empty query asks for nothing, so HasAll is true, and it offers nothing to find, so HasAny
  // is false.
  EXPECT_TRUE(ListExtensions::HasAll(v, {}));
  EXPECT_FALSE(ListExtensions::HasAny(v, {}));
  // 9 is not in the list and is passed over.
  ListExtensions::RemoveExistings(v, {2, 9});
  EXPECT_EQ(v, (std::vector<int>{4, 3, 1}));
  std::mutex m;
  // The caller supplies the mutex, so code sharing a list has to pass the same one for the guard
  // to work.
  EXPECT_EQ(ListExtensions::GetAndRemoveFirst(v, m), 4);

  // std::map iterates in key order, which fixes the order of the printed text below.
  std::map<std::string, int> map;
  EXPECT_EQ(DictionaryExtensions::Jsonize(map), "{}");
  map = {{"a", 1}, {"b", 2}};
  EXPECT_EQ(DictionaryExtensions::Jsonize(map), "{\"a\": [1]\n\"b\": [2]}");
  EXPECT_EQ(DictionaryExtensions::Print(map), "a: 1\nb: 2");
  std::map<std::string, bool> flags{{"off", false}, {"on", true}};
  EXPECT_EQ(DictionaryExtensions::Jsonize(flags), "{\"off\": [False]\n\"on\": [True]}");
  EXPECT_EQ(DictionaryExtensions::Print(flags), "off: False\non: True");
  using Map = std::map<std::string, int>;
  // Map is named because a bare nullptr gives the compiler nothing to deduce it from.
  EXPECT_THROW(DictionaryExtensions::AddRange<Map>(nullptr, &map), std::invalid_argument);

  // The upper bound belongs to the range by default; true as the fourth argument leaves it out.
  EXPECT_TRUE(GenericExtensions::IsBetween(5, 1, 5));
  EXPECT_FALSE(GenericExtensions::IsBetween(5, 1, 5, true));
  // 2 stands in both rows; the hit in the first row is reported, as row 0 and column 1. An absent
  // value gives -1 for both.
  EXPECT_EQ(MatrixExtensions::CoordinatesOf<int>({{1, 2}, {3, 2}}, 2), (std::pair{0, 1}));
  EXPECT_EQ(MatrixExtensions::CoordinatesOf<int>({{1}}, 9), (std::pair{-1, -1}));
  EXPECT_EQ(EnumExtensions::EnumToInt(Fruit::Pear), 3);
  // 2 falls in the gap between Apple and Pear, and a value without a name gives no number.
  EXPECT_FALSE(EnumExtensions::EnumToInt(static_cast<Fruit>(2)));
}

TEST(CollectionExtensionsTest, RandomDrawsAndShuffle) {
  // A grid draws its row and its column independently: every cell comes up.
  engine::Random::InitState(21);
  std::vector<std::vector<int>> grid{{1, 2, 3}, {4, 5, 6}};
  std::set<int> seen;
  // The fixed seed makes the 200 draws the same on every run, so meeting all six cells does not
  // depend on luck.
  for (int i = 0; i < 200; ++i) seen.insert(ArrayExtensions::Random(grid));
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6}));

  // Shuffle orders by one fresh key per element, drawn in element order.
  std::vector<std::string> items{"a", "b", "c", "d", "e"};
  // The expected order is built by hand from one key per item. Shuffle later starts from the same
  // seed, so it must draw exactly once per element in element order; an extra draw inside it would
  // break the match.
  engine::Random::InitState(4);
  std::vector<std::pair<float, std::string>> keyed;
  for (const auto& x : items) keyed.emplace_back(engine::Random::value(), x);
  // Stable, so items with equal keys would keep their element order.
  std::stable_sort(keyed.begin(), keyed.end(), [](auto& l, auto& r) { return l.first < r.first; });
  std::vector<std::string> expected;
  for (auto& k : keyed) expected.push_back(k.second);
  engine::Random::InitState(4);
  EXPECT_EQ(EnumerableExtensions::Shuffle(items), expected);
  EXPECT_NE(expected, items);  // the seed does reorder them

  std::map<std::string, int> target{{"a", 1}}, source{{"b", 2}};
  DictionaryExtensions::AddRange(&target, &source);
  EXPECT_EQ(target, (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
  // The exception text is the name of the argument that was null.
  try {
    DictionaryExtensions::AddRange<std::map<std::string, int>>(&target, nullptr);
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "source");
  }
}

// To throws when a value does not fit. The other three forms turn bad text into 0, an empty
// result, or false together with the given fallback.
TEST(ConvertibleExtensionsTest, ConversionsAndFallbacks) {
  EXPECT_EQ(ConvertibleExtensions::To<int>(2.5), 2);
  EXPECT_EQ(ConvertibleExtensions::To<int>(std::string("17")), 17);
  EXPECT_EQ(ConvertibleExtensions::To<std::string>(true), "True");
  EXPECT_EQ(ConvertibleExtensions::To<bool>(std::string("false")), false);
  // int8_t ends at 127, so 300 throws instead of wrapping to 44.
  EXPECT_THROW(ConvertibleExtensions::To<int8_t>(300), std::overflow_error);
  // 2^63 is one past the largest 64-bit integer, though the largest converts to it as a double.
  EXPECT_THROW(ConvertibleExtensions::To<long long>(9223372036854775808.0), std::overflow_error);
  // -2^63 is exact as a double and is also the smallest 64-bit value, so the lower edge converts.
  EXPECT_EQ(ConvertibleExtensions::To<long long>(-9223372036854775808.0), std::numeric_limits<long long>::min());
  // 2^32 is one past the largest uint32_t, 4294967295, which the next line converts exactly.
  EXPECT_THROW(ConvertibleExtensions::To<uint32_t>(4294967296.0), std::overflow_error);
  EXPECT_EQ(ConvertibleExtensions::To<uint32_t>(4294967295.0), 4294967295u);
  EXPECT_EQ(ConvertibleExtensions::ToOrDefault<int>(std::string("x")), 0);
  EXPECT_FALSE(ConvertibleExtensions::ToOrNull<int>(std::string("x")));
  int out = 0;
  // The return value reports the failure, and out still receives the fallback 9 in place of its 0.
  EXPECT_FALSE(ConvertibleExtensions::ToOrOther(std::string("x"), out, 9));
  EXPECT_EQ(out, 9);
}

TEST(SceneObjectExtensionsTest, HierarchyShuffleAndDestroy) {
  engine::Runtime rt;
  engine::Random::InitState(3);
  auto* root = engine::GameObject::Create("Root");
  auto* mid = engine::GameObject::Create("Mid", root->transform());
  auto* leaf = engine::GameObject::Create("Leaf", mid->transform());
  for (int i = 0; i < 4; ++i) engine::GameObject::Create("c" + std::to_string(i), root->transform());
  EXPECT_EQ(SceneObjectExtensions::Hierarchy(leaf), "Root -> Mid -> Leaf");

  auto all = TransformExtensions::GetAllChildren(root->transform());
  // Six counts Mid, its child Leaf and the four c objects; childCount() below reads 5 because Leaf
  // is not a direct child. The order is checked before the shuffle can change it.
  ASSERT_EQ(all.size(), 6u);
  EXPECT_EQ(all[0], mid->transform());
  EXPECT_EQ(all[1], leaf->transform());

  SceneObjectExtensions::ShuffleChildren(root);
  EXPECT_EQ(root->transform()->childCount(), 5);

  engine::LogCapture log;
  EXPECT_NE(TransformExtensions::GetRandomChild(root->transform()), nullptr);
  // The draw logs how many objects it chose from: the 6 descendants, not the 5 direct children.
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"6"}));
  // Leaf has no children, so there is nothing to draw from.
  EXPECT_THROW(TransformExtensions::GetRandomChild(leaf->transform()), std::out_of_range);

  TransformExtensions::SetY(leaf->transform(), 4);
  TransformExtensions::IncreaseY(leaf->transform(), 1);
  EXPECT_FLOAT_EQ(TransformExtensions::GetY(leaf->transform()), 5);

  SceneObjectExtensions::DestroyImmediateAllChildren(root);
  rt.Frame(0.016);
  EXPECT_EQ(root->transform()->childCount(), 0);
}

// Takes a span so that the vectors from GetAllChildren and the result of children() can both be
// passed.
std::vector<std::string> Names(std::span<engine::Transform* const> ts) {
  std::vector<std::string> out;
  for (auto* t : ts) out.push_back(t->gameObject()->name());
  return out;
}

std::vector<std::string> ChildNames(engine::GameObject* g) { return Names(g->transform()->children()); }

TEST(SceneObjectExtensionsTest, DescendantsInDepthFirstChildOrder) {
  engine::Runtime rt;
  // r: a (a1 (a1x), a2), b, c (c1)
  auto* r = engine::GameObject::Create("r");
  auto* a = engine::GameObject::Create("a", r->transform());
  auto* a1 = engine::GameObject::Create("a1", a->transform());
  engine::GameObject::Create("a1x", a1->transform());
  engine::GameObject::Create("a2", a->transform());
  engine::GameObject::Create("b", r->transform());
  auto* c = engine::GameObject::Create("c", r->transform());
  engine::GameObject::Create("c1", c->transform());

  const std::vector<std::string> expected{"a", "a1", "a1x", "a2", "b", "c", "c1"};
  EXPECT_EQ(Names(TransformExtensions::GetAllChildren(r->transform())), expected);
  // A given list is appended to, not replaced.
  std::vector<engine::Transform*> list{c->transform()};
  // The walk starts below a, so a itself is left out, and the c already in the list stays in
  // front.
  auto returned = TransformExtensions::GetAllChildren(a->transform(), &list);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"c", "a1", "a1x", "a2"}));
  EXPECT_EQ(returned, list);

  // Every descendant, grandchildren included, can be drawn; each draw logs the count.
  engine::Random::InitState(11);
  engine::LogCapture log;
  std::set<std::string> drawn;
  for (int i = 0; i < 200; ++i) drawn.insert(TransformExtensions::GetRandomChild(r->transform())->gameObject()->name());
  EXPECT_EQ(drawn, (std::set<std::string>(expected.begin(), expected.end())));
  // One line per draw, with the count of all seven descendants rather than the three direct
  // children.
  EXPECT_EQ(log.texts(engine::LogLevel::Info), std::vector<std::string>(200, "7"));
}

TEST(SceneObjectExtensionsTest, ShuffleMovesEachIndexInTurn) {
  engine::Runtime rt;
  auto* r = engine::GameObject::Create("r");
  std::vector<std::string> model;
  for (int i = 0; i < 6; ++i) {
    model.push_back({'c', static_cast<char>('0' + i)});
    engine::GameObject::Create(model.back(), r->transform());
  }
  // The same draws applied to a plain list: the child now at i goes to a draw in [0, 6).
  engine::Random::InitState(5);
  // Removing first leaves five entries, so a draw from 0 to 5 is a valid insertion point, 5
  // meaning the end. The list changes under the loop, so an element moved to a later place may be
  // met again; the helper has to show the same effect.
  for (size_t i = 0; i < model.size(); ++i) {
    std::string moved = model[i];
    model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
    model.insert(model.begin() + engine::Random::Range(0, 6), moved);
  }
  // Back to the seed the model used, so that ShuffleChildren gets the same draws.
  engine::Random::InitState(5);
  SceneObjectExtensions::ShuffleChildren(r);
  EXPECT_EQ(ChildNames(r), model);
  EXPECT_NE(model, (std::vector<std::string>{"c0", "c1", "c2", "c3", "c4", "c5"}));  // the seed does move them
}

// Writes its object's name on destruction, which turns the destruction order into a list a test
// can compare. order has to be set before that happens, and the vector has to live until then.
struct DestroyRecorder : engine::Behaviour {
  std::vector<std::string>* order = nullptr;
  void OnDestroy() override { order->push_back(gameObject()->name()); }
};

TEST(SceneObjectExtensionsTest, ChildDestructionOrderAndMissingObjects) {
  engine::Runtime rt;
  std::vector<std::string> order;
  auto* r = engine::GameObject::Create("r");
  auto make = [&](const char* name) {
    engine::GameObject::Create(name, r->transform())->AddComponent<DestroyRecorder>()->order = &order;
  };
  for (const char* n : {"x", "y", "z"}) make(n);
  SceneObjectExtensions::DestroyAllChildren(r);
  EXPECT_EQ(r->transform()->childCount(), 3);  // deferred to the end of the frame
  rt.Frame(0.016);
  EXPECT_EQ(order, (std::vector<std::string>{"x", "y", "z"}));

  order.clear();
  for (const char* n : {"x", "y", "z"}) make(n);
  // Goes from the last child to the first, giving z, y, x where the deferred form above gives x,
  // y, z.
  SceneObjectExtensions::DestroyImmediateAllChildren(r);
  rt.Frame(0.016);
  EXPECT_EQ(order, (std::vector<std::string>{"z", "y", "x"}));
  EXPECT_EQ(r->transform()->childCount(), 0);

  // A missing object is an error naming the operation, not a null dereference.
  auto message = [](auto&& call) {
    // Returns the text of the invalid_argument that the call throws, or "no error". An exception
    // of another type passes through and fails the test.
    try {
      call();
    } catch (const std::invalid_argument& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(message([] { SceneObjectExtensions::ShuffleChildren(nullptr); }), "ShuffleChildren: the object is missing");
  EXPECT_EQ(message([] { SceneObjectExtensions::DestroyAllChildren(nullptr); }),
            "DestroyAllChildren: the object is missing");
  EXPECT_EQ(message([] { TransformExtensions::SetZ(nullptr, 1); }), "SetZ: the transform is missing");
  EXPECT_EQ(message([] { TransformExtensions::GetAllChildren(nullptr); }), "GetAllChildren: the parent is missing");
  EXPECT_EQ(message([] { TransformExtensions::GetRandomChild(nullptr); }), "GetRandomChild: the transform is missing");
  EXPECT_EQ(message([] { RectLayoutExtensions2::SetWidth(nullptr, 3); }), "SetWidth: the rect is missing");
  EXPECT_EQ(message([] { RectLayoutExtensions::SetAnchor(nullptr, AnchorPresets::TopLeft); }),
            "SetAnchor: the rect is missing");
  EXPECT_EQ(message([] { UITextExtensions::Arabicize(nullptr); }), "Arabicize: the text is missing");
  EXPECT_EQ(message([] { CompExtensions::GetOrAddComponent<DestroyRecorder>(nullptr); }),
            "GetOrAddComponent: the component is missing");
  SceneObjectExtensions::Destroy(nullptr);  // destroying nothing does nothing
}

TEST(VectorExtensionsTest, CoordinatesAndConversions) {
  EXPECT_EQ(Vector3Extensions::SetX({1, 2, 3}, 9), engine::Vector3(9, 2, 3));
  EXPECT_EQ(Vector3Extensions::GetWorldPos({3, 1, 7}, 10, 4), engine::Vector3(-1.5f, 1, 0));
  // Halves go to the even neighbour here too: 2.5 gives 2 and 3.5 gives 4, while -1.2 goes to the
  // nearest, -1.
  EXPECT_EQ(Vector3IntExtensions::ToVector3Int({2.5f, 3.5f, -1.2f}), engine::Vector3Int(2, 4, -1));
  // Half the size is taken off each coordinate: 10 - 8 / 2 = 6 and 10 - 4 / 2 = 8.
  EXPECT_EQ(Vector2Extensions::TextureCoordToLocalPosition({10, 10}, {8, 4}), engine::Vector2(6, 8));
  // The vector serves as a range, x the lower and y the upper end. No seed is set here, so the
  // check is on the range and not on a value.
  float r = Vector2Extensions::Random({2, 3});
  EXPECT_TRUE(r >= 2 && r <= 3);
}

}  // namespace

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Systems/Utility/RectLayoutExtensions.h"
#include "game/Systems/Utility/UITextExtensions.h"

namespace {

TEST(RectLayoutExtensionsTest, SizesCornersAndPresets) {
  engine::Runtime rt;
  auto* parent = engine::GameObject::Create("p", nullptr, std::make_unique<engine::RectTransform>());
  auto* pr = static_cast<engine::RectTransform*>(parent->transform());
  pr->setSizeDelta({400, 200});
  auto* child = engine::GameObject::Create("c", parent->transform(), std::make_unique<engine::RectTransform>());
  auto* r = static_cast<engine::RectTransform*>(child->transform());
  // The pivot is the top-left corner, so the positions expected below are those of that corner.
  r->setPivot({0, 1});
  r->setSizeDelta({100, 50});
  r->setAnchoredPosition({10, 20});

  RectLayoutExtensions2::SetSize(r, {160, 80});  // the pivot point stays where it was
  EXPECT_EQ(RectLayoutExtensions2::GetSize(r), engine::Vector2(160, 80));
  EXPECT_EQ(r->anchoredPosition(), engine::Vector2(10, 20));

  // The pivot sits 80 above the bottom edge, so the local position becomes (-100, -50 + 80).
  RectLayoutExtensions2::SetBottomLeftPosition(r, {-100, -50});
  EXPECT_EQ(r->localPosition(), engine::Vector3(-100, 30, 0));
  // The pivot sits 160 left of the right edge and level with the top, which gives (100 - 160, 50).
  RectLayoutExtensions2::SetRightTopPosition(r, {100, 50});
  EXPECT_EQ(r->localPosition(), engine::Vector3(-60, 50, 0));

  // Anchoring to the corners keeps the place and makes it stretch with the parent.
  engine::Vector3 before[4], after[4];
  r->GetWorldCorners(before);
  // The rect spans x from -60 to 100 in a parent reaching from -200 to 200, so its edges lie at
  // 140 / 400 = 0.35 and 300 / 400 = 0.75 of the width. With the anchors there, the offsets become
  // zero and the corners do not move.
  RectLayoutExtensions2::AnchorToCorners(r);
  r->GetWorldCorners(after);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR((before[k] - after[k]).magnitude(), 0, 1e-3f);
  EXPECT_EQ(r->offsetMin(), engine::Vector2(0, 0));
  EXPECT_THROW(RectLayoutExtensions2::AnchorToCorners(nullptr), std::invalid_argument);

  RectLayoutExtensions::SetAnchor(r, AnchorPresets::HorStretchTop, 3, -4);
  EXPECT_EQ(r->anchorMin(), engine::Vector2(0, 1));
  EXPECT_EQ(r->anchorMax(), engine::Vector2(1, 1));
  EXPECT_EQ(r->anchoredPosition(), engine::Vector2(3, -4));
  RectLayoutExtensions::SetAnchor(r, AnchorPresets::BottomStretch, 0, 0);  // anchors unchanged
  EXPECT_EQ(r->anchorMin(), engine::Vector2(0, 1));
  RectLayoutExtensions::SetPivot(r, PivotPresets::BottomCenter);
  EXPECT_EQ(r->pivot(), engine::Vector2(0.5f, 0));
  // 42 names no preset, so the pivot set just before is kept.
  RectLayoutExtensions::SetPivot(r, static_cast<PivotPresets>(42));
  EXPECT_EQ(r->pivot(), engine::Vector2(0.5f, 0));
}

// sizeDelta equals the real size here because both anchors of a new rect lie at the same point.
engine::RectTransform* MakeRect(const char* name, engine::Transform* parent, engine::Vector2 size) {
  auto* g = engine::GameObject::Create(name, parent, std::make_unique<engine::RectTransform>());
  auto* r = static_cast<engine::RectTransform*>(g->transform());
  r->setSizeDelta(size);
  return r;
}

TEST(RectLayoutExtensionsTest, PresetTables) {
  engine::Runtime rt;
  auto* r = MakeRect("r", nullptr, {10, 10});
  using V = engine::Vector2;
  const V unset{0.25f, 0.75f};  // anchors the presets never use, to see which ones are left alone
  // preset is an int so that the table can also hold values outside the presets, such as -1.
  struct Anchor {
    int preset;
    V min, max;
  };
  // 0 to 8 are points, left to right and from the top row down; 10 to 12 stretch vertically, 13 to
  // 15 horizontally and 16 both ways. 9, 17 and -1 leave the anchors alone.
  const Anchor anchors[] = {{0, {0, 1}, {0, 1}},
                            {1, {0.5f, 1}, {0.5f, 1}},
                            {2, {1, 1}, {1, 1}},
                            {3, {0, 0.5f}, {0, 0.5f}},
                            {4, {0.5f, 0.5f}, {0.5f, 0.5f}},
                            {5, {1, 0.5f}, {1, 0.5f}},
                            {6, {0, 0}, {0, 0}},
                            {7, {0.5f, 0}, {0.5f, 0}},
                            {8, {1, 0}, {1, 0}},
                            {9, unset, unset},
                            {10, {0, 0}, {0, 1}},
                            {11, {1, 0}, {1, 1}},
                            {12, {0.5f, 0}, {0.5f, 1}},
                            {13, {0, 1}, {1, 1}},
                            {14, {0, 0.5f}, {1, 0.5f}},
                            {15, {0, 0}, {1, 0}},
                            {16, {0, 0}, {1, 1}},
                            {17, unset, unset},
                            {-1, unset, unset}};
  for (const Anchor& c : anchors) {
    // Set anew for each row, so that a preset cannot pass on anchors left by the row before.
    r->setAnchorMin(unset);
    r->setAnchorMax(unset);
    r->setAnchoredPosition({99, 99});
    RectLayoutExtensions::SetAnchor(r, static_cast<AnchorPresets>(c.preset), 7, -2);
    EXPECT_EQ(r->anchorMin(), c.min) << c.preset;
    EXPECT_EQ(r->anchorMax(), c.max) << c.preset;
    EXPECT_EQ(r->anchoredPosition(), V(7, -2)) << c.preset;  // every value, even outside the table
  }
  // Indexed by preset value, in the same order as the first nine anchors.
  const V pivots[] = {{0, 1}, {0.5f, 1}, {1, 1}, {0, 0.5f}, {0.5f, 0.5f}, {1, 0.5f}, {0, 0}, {0.5f, 0}, {1, 0}};
  for (int i = 0; i < 9; ++i) {
    r->setPivot(unset);
    RectLayoutExtensions::SetPivot(r, static_cast<PivotPresets>(i));
    EXPECT_EQ(r->pivot(), pivots[i]) << i;
  }
  for (int outside : {9, -1}) {
    r->setPivot(unset);
    RectLayoutExtensions::SetPivot(r, static_cast<PivotPresets>(outside));
    EXPECT_EQ(r->pivot(), unset) << outside;
  }
}

TEST(RectLayoutExtensionsTest, SizeKeepsThePivotAndCornersFollowIt) {
  engine::Runtime rt;
  auto* parent = MakeRect("p", nullptr, {400, 200});
  auto* r = MakeRect("c", parent, {100, 50});
  r->setPivot({0.25f, 0.5f});
  r->setAnchoredPosition({10, 20});
  RectLayoutExtensions2::SetWidth(r, 140);  // d = 40: 10 to the left of the pivot, 30 to the right
  EXPECT_EQ(RectLayoutExtensions2::GetSize(r), engine::Vector2(140, 50));
  // Left of the pivot lie 0.25 * 140 = 35 units and right of it 105, both measured from x = 10.
  // The height is still 50 with the pivot in the middle, so y runs from 20 - 25 to 20 + 25.
  EXPECT_EQ(r->offsetMin(), engine::Vector2(10 - 35, -5));
  EXPECT_EQ(r->offsetMax(), engine::Vector2(10 + 105, 45));
  RectLayoutExtensions2::SetHeight(r, 10);
  EXPECT_EQ(RectLayoutExtensions2::GetSize(r), engine::Vector2(140, 10));
  EXPECT_EQ(r->anchoredPosition(), engine::Vector2(10, 20));

  // Corner placement: the named corner lands on the point (local position, depth kept).
  r->setLocalPosition({0, 0, 3});
  // The pivot is 35 right of the left edge and 5 below the top, so it ends at (135, 95) while z
  // stays 3.
  RectLayoutExtensions2::SetTopLeftPosition(r, {100, 100});
  EXPECT_EQ(r->localPosition(), engine::Vector3(100 + 0.25f * 140, 100 - 0.5f * 10, 3));
  // Seen from the opposite corner the pivot is 105 to the left and 5 up, which gives (-5, 105).
  RectLayoutExtensions2::SetBottomRightPosition(r, {100, 100});
  EXPECT_EQ(r->localPosition(), engine::Vector3(100 - 0.75f * 140, 100 + 0.5f * 10, 3));

  RectLayoutExtensions2::SetPivotAndAnchors(r, {0.2f, 0.8f});
  EXPECT_EQ(r->pivot(), engine::Vector2(0.2f, 0.8f));
  EXPECT_EQ(r->anchorMin(), engine::Vector2(0.2f, 0.8f));
  EXPECT_EQ(r->anchorMax(), engine::Vector2(0.2f, 0.8f));
}

TEST(RectLayoutExtensionsTest, AnchorToCornersEdgeCases) {
  engine::Runtime rt;
  // Without a parent rectangle nothing changes.
  auto* lone = MakeRect("lone", nullptr, {30, 40});
  lone->setAnchoredPosition({5, 6});
  // There is no parent size to take fractions of, so the offsets stay at (-10, -14) and the
  // anchors in the centre.
  RectLayoutExtensions2::AnchorToCorners(lone);
  EXPECT_EQ(lone->offsetMin(), engine::Vector2(5 - 15, 6 - 20));
  EXPECT_EQ(lone->anchorMin(), engine::Vector2(0.5f, 0.5f));

  // A parent without width: the x axis keeps its anchors and offsets, y becomes anchors.
  auto* flat = MakeRect("flat", nullptr, {0, 100});
  auto* r = MakeRect("r", flat, {20, 10});
  r->setAnchoredPosition({4, 0});
  engine::Vector3 before[4], after[4];
  r->GetWorldCorners(before);
  // A width of 0 cannot be divided by, so x keeps its anchor 0.5 and the offsets 4 - 10 = -6 and 4
  // + 10 = 14. On y the rect covers 45 to 55 of 100, which gives the anchors 0.45 and 0.55 with
  // zero offsets.
  RectLayoutExtensions2::AnchorToCorners(r);
  r->GetWorldCorners(after);
  EXPECT_EQ(r->anchorMin(), engine::Vector2(0.5f, 0.45f));
  EXPECT_EQ(r->anchorMax(), engine::Vector2(0.5f, 0.55f));
  EXPECT_EQ(r->offsetMin(), engine::Vector2(-6, 0));
  EXPECT_EQ(r->offsetMax(), engine::Vector2(14, 0));
  for (int k = 0; k < 4; ++k) EXPECT_NEAR((before[k] - after[k]).magnitude(), 0, 1e-4f) << k;
}

TEST(UITextExtensionsTest, LinesReversedAndRead) {
  engine::Runtime rt;
  auto* g = engine::GameObject::Create("t", nullptr, std::make_unique<engine::RectTransform>());
  // Wide enough that the text breaks at its newline alone.
  static_cast<engine::RectTransform*>(g->transform())->setSizeDelta({10000, 100});
  auto* text = g->AddComponent<engine::Text>();
  text->setText("one two  three\nfour five");
  auto lines = UITextExtensions::GetLinesData(text);
  EXPECT_EQ(lines[0], "one two  three\n");
  EXPECT_EQ(lines[1], "four five");
  // Words are reversed inside each line and the lines keep their order. The newline belongs to the
  // piece "three\n" and moves to the front with it, and the double space gives an empty piece, so
  // the first line is joined from "three\n", "", "two" and "one".
  UITextExtensions::Arabicize(text);
  EXPECT_EQ(text->text(), "three\n  two one\nfive four");
  text->setText("single");
  // The result has a second place even for one line; it is then empty.
  EXPECT_FALSE(UITextExtensions::GetLinesData(text)[1]);
}

TEST(UITextExtensionsTest, WrappedLinesAndWideCharacters) {
  engine::Runtime rt;
  auto* g = engine::GameObject::Create("t", nullptr, std::make_unique<engine::RectTransform>());
  auto* rect = static_cast<engine::RectTransform*>(g->transform());
  auto* text = g->AddComponent<engine::Text>();
  // A character outside the basic plane counts two units: the second line must still start
  // at "b", not inside or before it.
  rect->setSizeDelta({10000, 100});
  // The emoji is two units but four UTF-8 bytes, so the second line starts at unit 5 and at byte
  // 7.
  text->setText("\U0001F600 a\nb c");
  auto lines = UITextExtensions::GetLinesData(text);
  EXPECT_EQ(lines[0], "\U0001F600 a\n");
  EXPECT_EQ(lines[1], "b c");

  // A wrapped line keeps the space it broke at, which becomes an empty piece in front.
  text->setText("alpha beta gamma");
  std::vector<engine::TextLine> laid;
  // The width at which the text breaks depends on the font, so it is searched for: the rectangle
  // narrows by 1 until the layout has two lines.
  for (float w = 200; w > 0 && laid.size() != 2; w -= 1) {
    rect->setSizeDelta({w, 100});
    laid = text->lines();
  }
  ASSERT_EQ(laid.size(), 2u);
  ASSERT_EQ(laid[1].startCharIdx, 11);  // "alpha beta " | "gamma"
  EXPECT_EQ(UITextExtensions::GetLinesData(text)[0], "alpha beta ");
  // The break made by wrapping is written out as a real newline between the two lines.
  UITextExtensions::Arabicize(text);
  EXPECT_EQ(text->text(), " beta alpha\ngamma");

  // More than two lines: the first two are given, the rest is left out.
  rect->setSizeDelta({10000, 100});
  text->setText("a\nb\nc");
  auto firstTwo = UITextExtensions::GetLinesData(text);
  EXPECT_EQ(firstTwo[0], "a\n");
  EXPECT_EQ(firstTwo[1], "b\n");
}

}  // namespace

#include "engine/camera/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/Systems/Utility/RendererExtensions.h"

namespace {

TEST(RendererExtensionsTest, VisibleWhenBoundsMeetTheFrustum) {
  engine::Runtime rt;
  auto* cam = engine::GameObject::Create("cam")->AddComponent<engine::Camera>();
  auto mesh = engine::Mesh::CreateBox();
  auto* box = engine::GameObject::Create("box");
  auto* r = box->AddComponent<engine::MeshRenderer>();
  // The renderer is given a plain pointer, so mesh has to stay in scope while visibility is
  // tested.
  r->setMesh(mesh.get());
  struct Case {
    engine::Vector3 at;
    bool visible;
  };
  // The camera looks along +z from the origin: 10 ahead is seen, while 10 behind and 500 to the
  // side are not. At 0.1 it is enough that the bounds reach into the frustum.
  for (Case c : {Case{{0, 0, 10}, true}, {{0, 0, -10}, false}, {{500, 0, 10}, false}, {{0, 0, 0.1f}, true}}) {
    box->transform()->setPosition(c.at);
    EXPECT_EQ(RendererExtensions::IsVisibleFrom(r, cam), c.visible) << c.at.x << "," << c.at.z;
  }
  // A missing renderer counts as not visible, unlike the helpers above that throw for a missing
  // object.
  EXPECT_FALSE(RendererExtensions::IsVisibleFrom(nullptr, cam));
}

}  // namespace
