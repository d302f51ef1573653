/*
 * Paints one frame of a cartoon collision as a function of the recipe and the time alone, so
 * frames can be painted in any order. PaintFrame asks MotionAt for the pose, then paints back to
 * front: background, obstacle, moving part, burst, debris, stars and flash. The obstacle and the
 * part are drawn separately and meet at kContact, so their sizes and the pivots in PaintFrame must
 * agree. Coordinates are fixed for a picture of 256 by 256, and the mirrored layout comes from a
 * transform, not from separate drawing code.
 */
#include "Pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include "Canvas.h"

namespace clips {

namespace {
constexpr float kPi = 3.14159265358979f;
const Stroke kLine{3.0f, Hex(0x1c141c)};
const Stroke kThin{2.0f, Hex(0x1c141c)};
const Rgb kSkin = Hex(0xf4c59c);
const Rgb kSkinShade = Hex(0xe0a57c);
const Rgb kWhite = Hex(0xffffff);
const Rgb kInk = Hex(0x1c141c);
constexpr Vec2 kContact{90, 128};  // where the part meets the obstacle (unmirrored)

// A small deterministic random source for the debris.
struct Lcg {
  uint32_t state;
  // The state wraps modulo 2^32. The top 24 bits are used because a float holds them exactly,
  // which keeps the result in [0, 1). From state 0 the first result is 1013904223 >> 8 = 3960563,
  // divided by 2^24, about 0.236.
  float Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

// How the struck part moves: in towards the obstacle, a squash at the contact, a recoil with
// a wobble.
struct Motion {
  Vec2 offset;
  float angle = 0;
  float squashX = 1, squashY = 1;
  float sinceImpact = -1;  // seconds of clip, negative before the impact
};

// The approach ends with zero offset and angle and the recoil starts from the same pose, so the
// part doesn't jump at the impact; only the squash sets in at once. With t not negative, an impact
// of 0 skips the first branch and its division.
Motion MotionAt(float t, float impact) {
  Motion m;
  if (t < impact) {
    // Runs from 1 down to 0. At t = 0 the offset is (95, -18); halfway to the impact it is (47.5,
    // -4.5), so the part comes in from the right on a shallow curve.
    float u = 1 - t / impact;
    m.offset = {95 * u, -18 * u * u};
    m.angle = -0.12f * u;
    return m;
  }
  float s = t - impact;
  m.sinceImpact = s;
  // Drifts back towards 26 pixels from the contact while making one hop 6 pixels high. The min
  // holds the sine at its end, so there is no second hop after s = 0.52.
  m.offset = {26 * (1 - std::exp(-s * 9)), -6 * std::sin(std::min(s * 6, kPi))};
  m.angle = 0.38f * std::exp(-s * 5) * std::sin(s * 38);
  // At s = 0 this is 0.24, giving scales of 0.76 across and 1.192 down. The cosine then swings it
  // negative, so the part also stretches while the effect dies away.
  float squash = 0.24f * std::exp(-s * 11) * std::cos(s * 32);
  m.squashX = 1 - squash;
  m.squashY = 1 + squash * 0.8f;
  return m;
}

void Background(Canvas& c, const ClipRecipe& recipe, float t) {
  c.RadialGradient({128, 128}, 190, recipe.backgroundInner, recipe.backgroundOuter);
  float spin = t * 0.9f;
  float alpha = t < recipe.impactTime ? 0.18f : 0.32f;
  c.Rays({128, 128}, 14, spin, recipe.rays, alpha);
}

void MotionLines(Canvas& c, Vec2 from, float reach, float alpha) {
  for (int i = 0; i < 3; ++i) {
    float y = from.y - 34 + 34 * static_cast<float>(i);
    float len = 34 + 10 * static_cast<float>(i % 2);
    c.Capsule({from.x + reach, y}, {from.x + reach + len, y}, 3.5f, kWhite, {}, alpha);
  }
}

// --- obstacles (left of the contact point) ---

void Plank(Canvas& c) {
  const Rgb wood = Hex(0xb9783d), dark = Hex(0x8a5426);
  // The right edge is at 52 + 34 = 86, just short of kContact.x. The other obstacles also end at
  // 86 to 88, so the same contact point serves them all; keep this when resizing one.
  c.Box({52, 128}, {34, 128}, 6, wood, kLine);
  for (int i = 0; i < 4; ++i) {
    float y = 30 + 60 * static_cast<float>(i);
    c.Capsule({34, y}, {70, y + 10}, 2.0f, dark);
  }
  c.Circle({52, 60}, 5, dark);
  c.Circle({52, 196}, 5, dark);
}

void Pole(Canvas& c) {
  // Runs past the top and bottom of the picture so that the rounded ends stay out of sight.
  c.Capsule({62, -20}, {62, 276}, 26, Hex(0x8c96a6), kLine);
  c.Capsule({52, -20}, {52, 276}, 6, Hex(0xd8dee8));
  c.Box({62, 40}, {30, 8}, 3, Hex(0x5d6675), kThin);
  c.Box({62, 216}, {30, 8}, 3, Hex(0x5d6675), kThin);
}

void Crate(Canvas& c) {
  const Rgb wood = Hex(0xd39a52), dark = Hex(0x9c6a2c);
  c.Box({44, 150}, {44, 46}, 4, wood, kLine);
  c.Box({44, 150}, {36, 38}, 2, Hex(0xc48a44), kThin);
  c.Capsule({12, 116}, {76, 184}, 6, dark, kThin);
  c.Capsule({12, 184}, {76, 116}, 6, dark, kThin);
  c.Box({44, 222}, {80, 26}, 0, Hex(0x6c8c48));  // the ground under it
}

void Wall(Canvas& c) {
  const Rgb brick = Hex(0xc1543c), mortar = Hex(0xe8d2b8);
  c.Box({40, 128}, {46, 140}, 0, mortar, kLine);
  for (int row = 0; row < 9; ++row) {
    float y = 8 + 30 * static_cast<float>(row);
    // Odd rows move by 22, half the 44 pixel brick spacing, so the joints don't line up. Starting
    // at column -1 fills the left side of the shifted rows.
    float shift = (row % 2) ? 22 : 0;
    for (int col = -1; col < 2; ++col) {
      float x = 10 + shift + 44 * static_cast<float>(col);
      c.Box({x, y}, {19, 12}, 2, brick, kThin);
    }
  }
}

// --- body parts, drawn around their own origin; the contact is at their left edge ---

void Head(Canvas& c, const Motion& m) {
  bool hit = m.sinceImpact >= 0;
  const Rgb hair = Hex(0x5a3a22);
  // Hair spikes and the ear sit behind the face.
  const Vec2 spikes[] = {{-50, -20}, {-40, -76}, {-18, -48}, {2, -86}, {16, -50}, {44, -74}, {52, -14}};
  c.Polygon(spikes, hair, kLine);
  c.Circle({50, 8}, 13, kSkin, kLine);
  // The radius puts the face's left edge at -58, the distance PaintFrame uses to place the head.
  c.Circle({0, 0}, 58, kSkin, kLine);
  c.Ellipse({-4, -40}, {46, 20}, hair);        // fringe over the brow
  c.Circle({-50, 10}, 10, kSkinShade, kThin);  // nose towards the obstacle
  if (!hit) {
    for (float x : {-30.0f, 4.0f}) {
      c.Ellipse({x, -8}, {11, 14}, kWhite, kThin);
      c.Circle({x - 5, -6}, 5, kInk);
    }
    c.Capsule({-30, 28}, {-4, 26}, 3, kInk);
  } else {
    for (float x : {-30.0f, 4.0f}) {
      c.Capsule({x - 9, -17}, {x + 9, 1}, 3.5f, kInk);
      c.Capsule({x - 9, 1}, {x + 9, -17}, 3.5f, kInk);
    }
    c.Ellipse({-16, 30}, {15, 12}, Hex(0x7a1e24), kThin);
    c.Ellipse({-14, 36}, {8, 5}, Hex(0xe86a7a));
    c.Circle({26, 20}, 10, Hex(0xf06a6a), {}, 0.45f);
  }
}

void Arm(Canvas& c, const Motion& m) {
  bool hit = m.sinceImpact >= 0;
  const Rgb sleeve = Hex(0x3f7fd8);
  c.Capsule({0, 0}, {120, -80}, 21, kSkin, kLine);  // upper arm
  c.Box({96, -64}, {36, 26}, 12, sleeve, kLine);    // sleeve
  c.Capsule({0, 0}, {-46, 22}, 17, kSkin, kLine);   // forearm
  // The fist reaches x = -62 - 22 = -84 and is centred at y = 26; PaintFrame's pivot for the arm
  // uses both numbers, so change them together.
  c.Circle({-62, 26}, 22, kSkin, kLine);            // fist
  for (int i = 0; i < 3; ++i) {
    float y = 14 + 10 * static_cast<float>(i);
    c.Capsule({-78, y}, {-66, y + 1}, 2, kSkinShade);
  }
  c.Capsule({-52, 8}, {-70, 6}, 7, kSkin, kThin);            // thumb
  if (hit) c.Circle({-30, 10}, 9, Hex(0xf06a6a), {}, 0.5f);  // bruise
}

void Foot(Canvas& c, const Motion& m) {
  bool hit = m.sinceImpact >= 0;
  const Rgb trousers = Hex(0x2f4a8c), shoe = Hex(0xe23c3c);
  c.Capsule({48, -150}, {16, -26}, 24, trousers, kLine);
  c.Box({16, -16}, {26, 12}, 4, kWhite, kThin);  // sock
  // The left edge is at -4 - 54 = -58, matching the foot's pivot in PaintFrame.
  c.Box({-4, 4}, {54, 24}, 20, shoe, kLine);
  c.Box({-4, 26}, {58, 7}, 6, kWhite, kThin);  // sole
  for (int i = 0; i < 3; ++i) {
    float x = -4 + 12 * static_cast<float>(i);
    c.Capsule({x, -12}, {x + 8, -2}, 2, kWhite);
  }
  c.Circle({-34, 0}, 8, Hex(0xffffff), {}, hit ? 0.2f : 0.5f);  // shine on the toe cap
}

void Torso(Canvas& c, const Motion& m) {
  bool hit = m.sinceImpact >= 0;
  const Rgb shirt = Hex(0x4cb86a), stripe = Hex(0x2f8a4a);
  c.Capsule({-50, -46}, {-66, 30}, 16, kSkin, kLine);  // arms at the sides
  c.Capsule({50, -46}, {66, 30}, 16, kSkin, kLine);
  c.Circle({0, -80}, 20, kSkin, kLine);  // neck
  c.Box({0, 0}, {54, 74}, 26, shirt, kLine);
  for (int i = 0; i < 3; ++i) c.Box({0, -36 + 30 * static_cast<float>(i)}, {52, 6}, 3, stripe);
  c.Box({0, 62}, {54, 8}, 3, Hex(0x3a2a1e), kThin);  // belt
  c.Box({0, 62}, {10, 7}, 2, Hex(0xe8c040), kThin);
  if (hit) c.Star({-30, -6}, 6, 7, 16, 0.3f, Hex(0xf06a6a), {}, 0.55f);  // a sore spot
}

void Burst(Canvas& c, Vec2 at, float since, float angle) {
  // Also covers the -1 that PaintFrame passes before the impact, and stops at the moment alpha
  // reaches 0.
  if (since < 0 || since > 0.5f) return;
  // Grows to full size in 0.08, then shrinks slowly. The fade starts at 0.35, so at 0.425 alpha is
  // 0.5.
  float grow = std::min(since / 0.08f, 1.0f);
  float size = grow * (1.15f - 0.5f * since);
  float alpha = since < 0.35f ? 1.0f : 1.0f - (since - 0.35f) / 0.15f;
  c.Star(at, 12, 34 * size, 66 * size, angle + since * 1.5f, Hex(0xffd84a), kLine, alpha);
  c.Star(at, 9, 20 * size, 40 * size, -angle - since * 2.0f, Hex(0xff7a1a), {}, alpha);
  c.Circle(at, 12 * size, kWhite, {}, alpha);
}

void Debris(Canvas& c, Vec2 at, float since, uint32_t seed, Rgb colour) {
  if (since < 0) return;
  // Seeded afresh in every frame, so each piece gets the same launch values each time and its
  // place follows from `since` alone. Changing the number or order of the draws below changes the
  // scatter of every clip.
  Lcg rng{seed};
  for (int i = 0; i < 8; ++i) {
    // With y down, -kPi / 2 points straight up; the range leans up to 1.3 radians left and 0.9
    // right of it.
    float a = rng.Range(-kPi * 0.5f - 1.3f, -kPi * 0.5f + 0.9f);
    float speed = rng.Range(140, 280);
    float spin = rng.Range(-9, 9);
    float size = rng.Range(4, 9);
    // Straight flight plus a fall of half of 520 times time squared: at since = 0.5 the fall adds
    // 65 pixels.
    Vec2 p{at.x + std::cos(a) * speed * since, at.y + std::sin(a) * speed * since + 0.5f * 520 * since * since};
    c.Push();
    c.Translate(p);
    c.Rotate(spin * since);
    c.Box({0, 0}, {size, size * 0.7f}, 1.5f, colour, kThin);
    c.Pop();
  }
}

void DizzyStars(Canvas& c, Vec2 centre, float since) {
  if (since < 0.15f) return;
  for (int i = 0; i < 3; ++i) {
    // The stars sit a third of a turn apart and make 1.4 turns per unit of time, on a flat ellipse
    // that looks like a ring seen from the side.
    float a = since * 2 * kPi * 1.4f + 2 * kPi * static_cast<float>(i) / 3;
    Vec2 p{centre.x + 48 * std::cos(a), centre.y + 12 * std::sin(a)};
    c.Star(p, 5, 4, 10, a, Hex(0xffe14a), kThin);
  }
}
}  // namespace

void PaintFrame(Canvas& c, const ClipRecipe& recipe, float t) {
  const float clipSeconds = 1.0f;
  Motion m = MotionAt(t, recipe.impactTime);
  float since = m.sinceImpact < 0 ? -1 : m.sinceImpact * clipSeconds;

  Background(c, recipe, t);
  c.Push();
  if (recipe.mirrored) {
    // Maps x to width - x: at a width of 256 the contact moves from 90 to 166. The background is
    // already painted and isn't flipped.
    c.Translate({static_cast<float>(c.width()), 0});
    c.Scale(-1, 1);
  }

  Vec2 origin;  // the part's pivot, so that its left edge lands on the contact point
  Rgb chips;
  // The number added to kContact.x is how far the face, fist, shoe or shirt reaches left of its
  // own origin. The obstacle is painted here so that the part later covers it.
  switch (recipe.part) {
    case Part::Head:
      Plank(c);
      origin = {kContact.x + 58, kContact.y};
      chips = Hex(0xb9783d);
      break;
    case Part::Arm:
      Pole(c);
      origin = {kContact.x + 84, kContact.y - 26};
      chips = Hex(0xd8dee8);
      break;
    case Part::Feet:
      Crate(c);
      origin = {kContact.x + 58, kContact.y + 22};
      chips = Hex(0xd39a52);
      break;
    case Part::Torso:
      Wall(c);
      origin = {kContact.x + 54, kContact.y};
      chips = Hex(0xc1543c);
      break;
  }
  Vec2 at = origin + m.offset;
  if (m.sinceImpact < 0) MotionLines(c, {at.x, at.y}, 70, 0.85f * (1 - t / recipe.impactTime));

  c.Push();
  c.Translate(at);
  c.Rotate(m.angle);
  c.Translate({-(origin.x - kContact.x), 0});  // squash against the obstacle's face
  // Scaling between the two translations keeps the contact edge still. For the head at 0.76, local
  // x = -58 stays put while x = 58 moves to 116 * 0.76 - 58, about 30.
  c.Scale(m.squashX, m.squashY);
  c.Translate({origin.x - kContact.x, 0});
  switch (recipe.part) {
    case Part::Head:
      Head(c, m);
      break;
    case Part::Arm:
      Arm(c, m);
      break;
    case Part::Feet:
      Foot(c, m);
      break;
    case Part::Torso:
      Torso(c, m);
      break;
  }
  c.Pop();

  Burst(c, kContact, since, static_cast<float>(recipe.seed % 7) * 0.2f);
  Debris(c, kContact, since, recipe.seed, chips);
  // Drawn after the part's transform is popped, so the stars follow the head's position but don't
  // tilt or squash with it.
  if (recipe.part == Part::Head) DizzyStars(c, {at.x, at.y - 78}, since);
  c.Pop();

  // A white flash for the first frames of the impact.
  if (since >= 0 && since < 0.1f) c.Box({128, 128}, {140, 140}, 0, kWhite, {}, 0.55f * (1 - since / 0.1f));
}

}  // namespace clips
