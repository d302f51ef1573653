/*
 * Checks the utility helpers for colours, numbers, text, collections, conversions, scene objects,
 * vectors, UI layout and renderers against fixed inputs and expected results. Many cases are small
 * tables walked by a loop that streams the input, so a failure names its row. For bad input the
 * tests fix which answer a helper gives: an exception, an empty result or a fallback value. Tests
 * that need scene objects construct an engine::Runtime before the first of them, and random picks
 * are judged by properties such as membership or range, not by exact values.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <set>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Systems/Utility/CollectionExtensions.h"
#include "game/Systems/Utility/CompExtensions.h"
#include "game/Systems/Utility/ColorExtensions.h"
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

// The values leave a gap between 0 and 3, so a cast can make a Fruit that has no name, as the
// EnumToInt check on 2 does.
enum class Fruit { Apple = 0, Pear = 3 };
// A specialization has to be declared in a namespace that encloses its template, so this cannot
// move into the unnamed namespace below. It must also come before the first use that needs the
// names of Fruit.
template <>
struct Orvane::Systems::Utility::EnumNames<Fruit> {
  static constexpr std::array values{std::pair{"Apple", Fruit::Apple}, std::pair{"Pear", Fruit::Pear}};
};

namespace {

TEST(ColorExtensionsTest, HexParsingFormattingAndTags) {
  // Hex 80 is 128, so the green channel is 128/255 and not exactly one half. Six digits leave
  // alpha at 1, while eight take it from the last pair.
  Color c = ColorExtensions::HexStringToColor("#FF8000");
  EXPECT_EQ(c, Color(1, 128 / 255.0f, 0, 1));
  EXPECT_FLOAT_EQ(ColorExtensions::HexStringToColor("FF800080").a, 128 / 255.0f);
  EXPECT_EQ(ColorExtensions::HexStringToColor("##00ff00"), Color(0, 1, 0, 1));
  // In order: two pairs where three are needed, a letter that is no hex digit, seven digits that
  // leave a pair half filled, and a pair made of blanks alone.
  for (const char* bad : {"#FF80", "GG0000", "#FF80000", "  0000"})
    EXPECT_THROW(ColorExtensions::HexStringToColor(bad), std::invalid_argument) << bad;
  // Digits are read in pairs at fixed places once the hashes are gone; a blank beside a digit
  // is allowed, so one pair can hold a single digit.
  struct Hex {
    const char* text;
    Color color;
  };
  // Without its hash the first text splits into "F ", "0 " and "8 ", giving 15, 0 and 8. The third
  // shows that a hash in the middle is dropped too, and the last that digits after the fourth pair
  // are ignored.
  for (Hex c : {Hex{"#F 0 8 ", Color(15 / 255.0f, 0, 8 / 255.0f, 1)}, {"# 1 2 3", Color(1 / 255.0f, 2 / 255.0f, 3 / 255.0f, 1)},
                {"#102030#40", Color(16 / 255.0f, 32 / 255.0f, 48 / 255.0f, 64 / 255.0f)},
                {"10203040FF", Color(16 / 255.0f, 32 / 255.0f, 48 / 255.0f, 64 / 255.0f)}})
    EXPECT_EQ(ColorExtensions::HexStringToColor(c.text), c.color) << c.text;

  // Channels are cut down, not rounded: 0.5 * 255 is 127.5 and becomes 127, hex 7F. The alpha of
  // 0.2 does not appear in the text.
  EXPECT_EQ(ColorExtensions::ToRGBHex({1, 0.5f, 0, 0.2f}), "#FF7F00");
  EXPECT_EQ(ColorExtensions::AsByte(0.5f), 127);
  // Values outside 0..1 are clamped before they become a byte, so -3 ends at 0 and 7 at 255
  // instead of wrapping round.
  EXPECT_EQ(ColorExtensions::AsByte(-3.0f), 0);
  EXPECT_EQ(ColorExtensions::AsByte(7.0f), 255);
  EXPECT_EQ(ColorExtensions::AsHexColoredText("hi", "#FF0000"), "<color=#FF0000>hi</color>");
  EXPECT_FLOAT_EQ(ColorExtensions::DecreaseAlpha({0, 0, 0, 0.2f}, 0.5f).a, -0.3f);  // not clamped
}

TEST(NumberExtensionsTest, RoundingTable) {
  struct Case {
    float in;
    int toInt;
  };
  // Halves go to the even neighbour: 0.5 gives 0 and 1.5 gives 2, but 2.5 gives 2 again. Rounding
  // halves away from zero would fail the first, third, fourth and sixth rows.
  for (Case c : {Case{0.5f, 0}, {1.5f, 2}, {-0.5f, 0}, {2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {2.6f, 3}})
    EXPECT_EQ(FloatExtensions::ToInt(c.in), c.toInt) << c.in;
  // 3e9 lies above the largest int, 2147483647. NaN is reported with the same exception type.
  EXPECT_THROW(FloatExtensions::ToInt(3e9f), std::overflow_error);
  EXPECT_THROW(DoubleExtensions::ToInt(std::nan("")), std::overflow_error);
  struct Rd {
    float in;
    int digits;
    float out;
  };
  // 1.25 and 0.125 are exact in binary, so they are true halves and go to the even digit: 1.2 and
  // 0.12. The last row uses 15, the largest digit count accepted, since 16 is refused below.
  for (Rd c : {Rd{2.5f, 0, 2.0f}, {3.5f, 0, 4.0f}, {-2.5f, 0, -2.0f}, {1.25f, 1, 1.2f}, {0.125f, 2, 0.12f},
               {2.675f, 2, 2.67f} /* the float lies below the half */, {1.5f, 15, 1.5f}})
    EXPECT_FLOAT_EQ(FloatExtensions::RoundToDigit(c.in, c.digits), c.out) << c.in << " to " << c.digits;
  // Outside the digits a double can scale by, the call is refused instead of returning NaN.
  for (int digits : {-1, 16, 400}) EXPECT_THROW(FloatExtensions::RoundToDigit(1.0f, digits), std::out_of_range) << digits;

  struct R5 {
    int in, out;
  };
  // Positive values go up to the next multiple of five and exact multiples stay, so 7 gives 10 and
  // 10 gives 10. Negative values behave differently: -7 gives 0, and even the exact multiple -10
  // moves to -5.
  for (R5 c : {R5{7, 10}, {10, 10}, {-7, 0}, {-10, -5}, {0, 0}, {1, 5}}) EXPECT_EQ(IntExtensions::roundUp5(c.in), c.out) << c.in;
  EXPECT_EQ(IntExtensions::Abs(-4), 4);
}

TEST(StringExtensionsTest, ParsingTable) {
  // Blanks around the number and one leading sign are accepted.
  EXPECT_EQ(StringExtensions::TryIntParse(" 42 "), 42);
  EXPECT_EQ(StringExtensions::TryIntParse("+7"), 7);
  // Refused in order: a decimal point, empty text, trailing letters, a value beyond int, and two
  // signs. Each gives an empty result, not an exception.
  for (const char* bad : {"4.2", "", "12abc", "99999999999", "+-1"}) EXPECT_FALSE(StringExtensions::TryIntParse(bad)) << bad;
  // The same digits that were too large for an int above fit a 64-bit integer.
  EXPECT_EQ(StringExtensions::TryLongParse("99999999999"), 99999999999LL);
  EXPECT_EQ(StringExtensions::TryDoubleParse("1,000.5"), 1000.5);
  EXPECT_EQ(StringExtensions::TryDoubleParse("-2.5e3"), -2500.0);
  EXPECT_FALSE(StringExtensions::TryDoubleParse("1.2.3"));
  // Group separators anywhere in the integer part once a digit was read.
  EXPECT_EQ(StringExtensions::TryDoubleParse("1,,2"), 12.0);
  EXPECT_EQ(StringExtensions::TryDoubleParse("1,"), 1.0);
  // A separator is refused before the first digit, in the fraction and in the exponent.
  for (const char* bad : {",5", "1.5,3", "1e5,0"}) EXPECT_FALSE(StringExtensions::TryDoubleParse(bad)) << bad;
  // A finite number beyond the type's range does not parse as it; beyond the small end it
  // reads zero; only the word gives infinity.
  EXPECT_FALSE(StringExtensions::TryFloatParse("1e39"));
  EXPECT_FALSE(StringExtensions::TryFloatParse("-3.5e38"));
  EXPECT_FALSE(StringExtensions::TryDoubleParse("1e400"));
  // The value is 1e-56, far below the smallest float above zero (about 1.4e-45), so it reads as
  // zero and still counts as parsed.
  EXPECT_EQ(StringExtensions::TryFloatParse("0.000001e-50"), 0.0f);
  EXPECT_EQ(StringExtensions::TryDoubleParse("1e-400"), 0.0);
  EXPECT_EQ(StringExtensions::TryFloatParse("-Infinity"), -std::numeric_limits<float>::infinity());
  // Without the Try prefix a failed parse gives 0, so the caller cannot tell it from a real zero.
  // The same text gave an empty result from TryDoubleParse above.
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
  // The text is a valid number, only too large for int, so the error is an overflow and not the
  // invalid_argument used for text that is no number.
  EXPECT_THROW(StringExtensions::NumberParse<int>("1e20"), std::overflow_error);
  // EXPECT_THROW would check only the type, and the message matters here as well. FAIL() catches
  // the case where nothing is thrown.
  try {
    StringExtensions::NumberParse<double>("abc");
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(),
                 "The passed in string: [abc] is not an int, float, or even double and you are trying to parse it. Use TryParse instead.");
  }

  Fruit f = Fruit::Pear;
  EXPECT_TRUE(StringExtensions::TryParse("Pear", f));
  EXPECT_EQ(f, Fruit::Pear);
  EXPECT_FALSE(StringExtensions::TryParse("3", f));  // numeric text is not a name
  // A failed parse still writes its output: f held Pear and is now the zero value, Apple. Callers
  // cannot rely on the old value surviving.
  EXPECT_EQ(f, Fruit::Apple);

  // Two layouts are read, year first with dashes and month first with slashes: 12/24 can only be
  // the 24th of December. A date without a time compares equal to one whose time fields are left
  // at their defaults.
  EXPECT_EQ(StringExtensions::TryDateTimeParse("2026-02-28 13:05:09"), (DateTime{2026, 2, 28, 13, 5, 9}));
  EXPECT_EQ(StringExtensions::TryDateTimeParse("12/24/2026"), (DateTime{2026, 12, 24}));
  // The day is checked against the calendar: February 2026 has 28 days.
  EXPECT_FALSE(StringExtensions::TryDateTimeParse("2026-02-30"));
}

TEST(StringExtensionsTest, WordsLettersAndDiacritics) {
  // Only the order of the words changes, and blanks are kept: the double blank between "one" and
  // "two" is still between them afterwards.
  EXPECT_EQ(StringExtensions::ReversedWords("one  two three"), "three two  one");
  // In UTF-8 this first letter takes two bytes, so upper-casing the first byte alone would not
  // work.
  EXPECT_EQ(StringExtensions::FirstLetterToUpperCase("élan vital"), "Élan vital");
  EXPECT_THROW(StringExtensions::FirstLetterToUpperCase(""), std::invalid_argument);
  EXPECT_EQ(StringExtensions::RemoveDiacritics("Crème brûlée, Ångström"), "Creme brulee, Angstrom");
  // Composition comes back for what had no mark to drop (Hangul syllables), and a NUL inside
  // the text does not end it.
  EXPECT_EQ(StringExtensions::RemoveDiacritics("\u1100\u1161 e\u0301"), "\uAC00 e");
  // The lengths are given because a string built from a bare literal ends at the NUL. The accented
  // letter takes two bytes, so five bytes go in and four come out.
  EXPECT_EQ(StringExtensions::RemoveDiacritics(std::string("a\0\u00E9b", 5)), std::string("a\0eb", 4));
  // The cast gives the null a string pointer type. A null pointer counts as empty and is not an
  // error.
  EXPECT_TRUE(StringExtensions::EmptyOrNull(static_cast<const std::string*>(nullptr)));
}

TEST(CollectionExtensionsTest, PicksSwapsAndQueries) {
  engine::Random::InitState(7);
  std::vector<int> v{1, 2, 3, 4};
  for (int i = 0; i < 50; ++i) EXPECT_TRUE(ArrayExtensions::Contains(v, ArrayExtensions::Random(v)));
  std::vector<int> empty;
  EXPECT_THROW(ArrayExtensions::Random(empty), std::out_of_range);
  // Three picks out of four must all differ. Sorting brings equal values together, so
  // adjacent_find reaching the end proves there is no repeat.
  auto three = ArrayExtensions::Random(v, 3);
  std::sort(three.begin(), three.end());
  EXPECT_EQ(std::adjacent_find(three.begin(), three.end()), three.end());
  // Picks are distinct by value, not by position: three fives hold one distinct value, so a
  // request for two is refused.
  std::vector<int> dup{5, 5, 5};
  EXPECT_THROW(ListExtensions::Random(dup, 2), std::out_of_range);  // would never finish
  // Only 4 passes the filter, so the random pick has a single possible result.
  EXPECT_EQ(ListExtensions::Random(v, [](int x) { return x > 3; }), 4);
  // The shortened list is returned and v keeps its four elements, which the swap below depends on.
  EXPECT_EQ(ArrayExtensions::RemoveAt(v, 1), (std::vector<int>{1, 3, 4}));

  engine::LogCapture log;
  ArrayExtensions::SwapObjectsAtIndexes(v, 0, 3);
  EXPECT_EQ(v, (std::vector<int>{4, 2, 3, 1}));
  // Index 4 is one past the end of a list of four. The swap is refused with a warning and v stays
  // {4, 2, 3, 1}.
  ListExtensions::SwapObjectsAtIndexes(v, 1, 4);
  EXPECT_EQ(log.texts(engine::LogLevel::Warning),
            (std::vector<std::string>{": Could not swap indexes: [1, 4]. List count too low: [4]."}));

  // With nothing asked for, "all" holds and "any" does not.
  EXPECT_TRUE(ListExtensions::HasAll(v, {}));
  EXPECT_FALSE(ListExtensions::HasAny(v, {}));
  // The 9 is not in the list and is simply ignored.
  ListExtensions::RemoveExistings(v, {2, 9});
  EXPECT_EQ(v, (std::vector<int>{4, 3, 1}));
  std::mutex m;
  EXPECT_EQ(ListExtensions::GetAndRemoveFirst(v, m), 4);

  std::map<std::string, int> map;
  EXPECT_EQ(DictionaryExtensions::Jsonize(map), "{}");
  map = {{"a", 1}, {"b", 2}};
  // Entries are joined by a line break without a comma, and each value stands in square brackets.
  EXPECT_EQ(DictionaryExtensions::Jsonize(map), "{\"a\": [1]\n\"b\": [2]}");
  EXPECT_EQ(DictionaryExtensions::Print(map), "a: 1\nb: 2");
  std::map<std::string, bool> flags{{"off", false}, {"on", true}};
  EXPECT_EQ(DictionaryExtensions::Jsonize(flags), "{\"off\": [False]\n\"on\": [True]}");
  EXPECT_EQ(DictionaryExtensions::Print(flags), "off: False\non: True");
  using Map = std::map<std::string, int>;
  EXPECT_THROW(DictionaryExtensions::AddRange<Map>(nullptr, &map), std::invalid_argument);

  // Both bounds count as inside unless the fourth argument is true, which makes 5 fall outside
  // 1..5.
  EXPECT_TRUE(GenericExtensions::IsBetween(5, 1, 5));
  EXPECT_FALSE(GenericExtensions::IsBetween(5, 1, 5, true));
  // The result is row, then column. The value 2 also stands at (1, 1), and the earlier row wins. A
  // value that is absent gives (-1, -1).
  EXPECT_EQ(MatrixExtensions::CoordinatesOf<int>({{1, 2}, {3, 2}}, 2), (std::pair{0, 1}));
  EXPECT_EQ(MatrixExtensions::CoordinatesOf<int>({{1}}, 9), (std::pair{-1, -1}));
  EXPECT_EQ(EnumExtensions::EnumToInt(Fruit::Pear), 3);
  // 2 lies between the two values but belongs to neither, so the result is empty instead of 2.
  EXPECT_FALSE(EnumExtensions::EnumToInt(static_cast<Fruit>(2)));
}

TEST(ConvertibleExtensionsTest, ConversionsAndFallbacks) {
  EXPECT_EQ(ConvertibleExtensions::To<int>(2.5), 2);
  EXPECT_EQ(ConvertibleExtensions::To<int>(std::string("17")), 17);
  EXPECT_EQ(ConvertibleExtensions::To<std::string>(true), "True");
  EXPECT_EQ(ConvertibleExtensions::To<bool>(std::string("false")), false);
  // An int8_t ends at 127, so 300 is refused instead of being cut to its low bits.
  EXPECT_THROW(ConvertibleExtensions::To<int8_t>(300), std::overflow_error);
  // 2^63 is one past the largest 64-bit integer, though the largest converts to it as a double.
  EXPECT_THROW(ConvertibleExtensions::To<long long>(9223372036854775808.0), std::overflow_error);
  // The range is lopsided: -2^63 is itself the smallest 64-bit integer and converts, while +2^63
  // above does not.
  EXPECT_EQ(ConvertibleExtensions::To<long long>(-9223372036854775808.0), std::numeric_limits<long long>::min());
  EXPECT_THROW(ConvertibleExtensions::To<uint32_t>(4294967296.0), std::overflow_error);
  EXPECT_EQ(ConvertibleExtensions::To<uint32_t>(4294967295.0), 4294967295u);
  // The same unreadable text gives three kinds of fallback: the type's default, an empty result,
  // or the value the caller names. The last also returns false, yet still writes out.
  EXPECT_EQ(ConvertibleExtensions::ToOrDefault<int>(std::string("x")), 0);
  EXPECT_FALSE(ConvertibleExtensions::ToOrNull<int>(std::string("x")));
  int out = 0;
  EXPECT_FALSE(ConvertibleExtensions::ToOrOther(std::string("x"), out, 9));
  EXPECT_EQ(out, 9);
}

TEST(SceneObjectExtensionsTest, HierarchyShuffleAndDestroy) {
  engine::Runtime rt;
  engine::Random::InitState(3);
  auto* root = engine::GameObject::Create("Root");
  auto* mid = engine::GameObject::Create("Mid", root->transform());
  auto* leaf = engine::GameObject::Create("Leaf", mid->transform());
  // Root now has five direct children, Mid and c0 to c3, and six descendants, since Leaf sits
  // below Mid.
  for (int i = 0; i < 4; ++i) engine::GameObject::Create("c" + std::to_string(i), root->transform());
  EXPECT_EQ(SceneObjectExtensions::Hierarchy(leaf), "Root -> Mid -> Leaf");

  auto all = TransformExtensions::GetAllChildren(root->transform());
  ASSERT_EQ(all.size(), 6u);
  // The walk goes down before it goes across: Leaf follows its parent Mid and comes before c0.
  EXPECT_EQ(all[0], mid->transform());
  EXPECT_EQ(all[1], leaf->transform());

  SceneObjectExtensions::ShuffleChildren(root);
  // The new order is random, so only the count is checked: a shuffle must not lose or add a child.
  EXPECT_EQ(root->transform()->childCount(), 5);

  engine::LogCapture log;
  EXPECT_NE(TransformExtensions::GetRandomChild(root->transform()), nullptr);
  // The helper logs one line, and its 6 matches all the descendants, not the five direct children.
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"6"}));
  EXPECT_THROW(TransformExtensions::GetRandomChild(leaf->transform()), std::out_of_range);

  TransformExtensions::SetY(leaf->transform(), 4);
  TransformExtensions::IncreaseY(leaf->transform(), 1);
  EXPECT_FLOAT_EQ(TransformExtensions::GetY(leaf->transform()), 5);

  SceneObjectExtensions::DestroyImmediateAllChildren(root);
  // The count is read after a frame has run, so this does not show whether the children are
  // already gone when the call returns.
  rt.Frame(0.016);
  EXPECT_EQ(root->transform()->childCount(), 0);
}

TEST(VectorExtensionsTest, CoordinatesAndConversions) {
  EXPECT_EQ(Vector3Extensions::SetX({1, 2, 3}, 9), engine::Vector3(9, 2, 3));
  EXPECT_EQ(Vector3Extensions::GetWorldPos({3, 1, 7}, 10, 4), engine::Vector3(-1.5f, 1, 0));
  // Halves go to the even neighbour here too: 2.5 gives 2 and 3.5 gives 4.
  EXPECT_EQ(Vector3IntExtensions::ToVector3Int({2.5f, 3.5f, -1.2f}), engine::Vector3Int(2, 4, -1));
  // The expected point is the first vector less half of the second: 10 - 8/2 = 6 and 10 - 4/2 = 8.
  EXPECT_EQ(Vector2Extensions::TextureCoordToLocalPosition({10, 10}, {8, 4}), engine::Vector2(6, 8));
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
  // The transform is handed over at creation. The static_cast below is valid only because this
  // object's transform really is a RectTransform.
  auto* parent = engine::GameObject::Create("p", nullptr, std::make_unique<engine::RectTransform>());
  auto* pr = static_cast<engine::RectTransform*>(parent->transform());
  pr->setSizeDelta({400, 200});
  auto* child = engine::GameObject::Create("c", parent->transform(), std::make_unique<engine::RectTransform>());
  auto* r = static_cast<engine::RectTransform*>(child->transform());
  // This pivot is the top left corner, and the expected positions below are those of that corner.
  r->setPivot({0, 1});
  r->setSizeDelta({100, 50});
  r->setAnchoredPosition({10, 20});

  RectLayoutExtensions2::SetSize(r, {160, 80});  // the pivot point stays where it was
  EXPECT_EQ(RectLayoutExtensions2::GetSize(r), engine::Vector2(160, 80));
  EXPECT_EQ(r->anchoredPosition(), engine::Vector2(10, 20));

  RectLayoutExtensions2::SetBottomLeftPosition(r, {-100, -50});
  // The rect is 80 high and its pivot is at the top, so a bottom edge at -50 puts the pivot at -50
  // + 80 = 30.
  EXPECT_EQ(r->localPosition(), engine::Vector3(-100, 30, 0));
  RectLayoutExtensions2::SetRightTopPosition(r, {100, 50});
  // The rect is 160 wide and its pivot is at the left, so a right edge at 100 puts the pivot at
  // 100 - 160 = -60.
  EXPECT_EQ(r->localPosition(), engine::Vector3(-60, 50, 0));

  // Anchoring to the corners keeps the place and makes it stretch with the parent.
  engine::Vector3 before[4], after[4];
  r->GetWorldCorners(before);
  RectLayoutExtensions2::AnchorToCorners(r);
  r->GetWorldCorners(after);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR((before[k] - after[k]).magnitude(), 0, 1e-3f);
  // The anchors now lie on the corners themselves, so no offset is left between them.
  EXPECT_EQ(r->offsetMin(), engine::Vector2(0, 0));
  EXPECT_THROW(RectLayoutExtensions2::AnchorToCorners(nullptr), std::invalid_argument);

  RectLayoutExtensions::SetAnchor(r, AnchorPresets::HorStretchTop, 3, -4);
  // The anchors span the full width at the top edge, and the two numbers passed become the
  // anchored position.
  EXPECT_EQ(r->anchorMin(), engine::Vector2(0, 1));
  EXPECT_EQ(r->anchorMax(), engine::Vector2(1, 1));
  EXPECT_EQ(r->anchoredPosition(), engine::Vector2(3, -4));
  RectLayoutExtensions::SetAnchor(r, AnchorPresets::BottomStretch, 0, 0);  // anchors unchanged
  EXPECT_EQ(r->anchorMin(), engine::Vector2(0, 1));
  RectLayoutExtensions::SetPivot(r, PivotPresets::BottomCenter);
  EXPECT_EQ(r->pivot(), engine::Vector2(0.5f, 0));
  // 42 is no preset, so the pivot stays as the call before left it.
  RectLayoutExtensions::SetPivot(r, static_cast<PivotPresets>(42));
  EXPECT_EQ(r->pivot(), engine::Vector2(0.5f, 0));
}

TEST(UITextExtensionsTest, LinesReversedAndRead) {
  engine::Runtime rt;
  auto* g = engine::GameObject::Create("t", nullptr, std::make_unique<engine::RectTransform>());
  // The width leaves ample room, so lines end only at the line break in the text and not by
  // wrapping.
  static_cast<engine::RectTransform*>(g->transform())->setSizeDelta({10000, 100});
  auto* text = g->AddComponent<engine::Text>();
  text->setText("one two  three\nfour five");
  auto lines = UITextExtensions::GetLinesData(text);
  // A line keeps its closing line break.
  EXPECT_EQ(lines[0], "one two  three\n");
  EXPECT_EQ(lines[1], "four five");
  UITextExtensions::Arabicize(text);
  // Each line is reversed by itself and the lines keep their order. The break belongs to the word
  // "three", so it moves to the front with it, and a further break separates the two source lines.
  EXPECT_EQ(text->text(), "three\n  two one\nfive four");
  text->setText("single");
  // Asking for a second line that does not exist gives an empty entry.
  EXPECT_FALSE(UITextExtensions::GetLinesData(text)[1]);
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
  // The renderer is given a bare pointer, so this local must keep the mesh alive while the
  // renderer is queried.
  auto mesh = engine::Mesh::CreateBox();
  auto* box = engine::GameObject::Create("box");
  auto* r = box->AddComponent<engine::MeshRenderer>();
  r->setMesh(mesh.get());
  struct Case {
    engine::Vector3 at;
    bool visible;
  };
  // The camera is left where it was created and sees along positive z: ahead is visible, behind
  // and far to the side are not. In the last row the box's centre is almost at the camera, but its
  // bounds still reach into the view.
  for (Case c : {Case{{0, 0, 10}, true}, {{0, 0, -10}, false}, {{500, 0, 10}, false}, {{0, 0, 0.1f}, true}}) {
    box->transform()->setPosition(c.at);
    EXPECT_EQ(RendererExtensions::IsVisibleFrom(r, cam), c.visible) << c.at.x << "," << c.at.z;
  }
  // Without a renderer the answer is false, not an error.
  EXPECT_FALSE(RendererExtensions::IsVisibleFrom(nullptr, cam));
}

}  // namespace
