/*
 * Reads and changes the geometry of canvas rectangles. Sizes are changed through the offsets,
 * corners are placed by moving the pivot's local position, and presets are looked up in tables
 * indexed by the enum value. SetWidth and SetHeight read the other dimension and go through
 * SetSize, so the pivot rule is kept in one place.
 */
#include "game/Systems/Utility/RectLayoutExtensions.h"

#include <cmath>
#include <stdexcept>

#include "engine/ui/RectTransform.h"
#include "game/Systems/Utility/RequireObject.h"

namespace Orvane::Systems::Utility {

using engine::RectTransform;
using engine::Vector2;

float RectLayoutExtensions2::GetWidth(const RectTransform* r) {
  return detail::Require(r, "GetWidth", "rect")->rect().width;
}
float RectLayoutExtensions2::GetHeight(const RectTransform* r) {
  return detail::Require(r, "GetHeight", "rect")->rect().height;
}
Vector2 RectLayoutExtensions2::GetSize(const RectTransform* r) {
  return detail::Require(r, "GetSize", "rect")->rect().size();
}

void RectLayoutExtensions2::SetSize(RectTransform* r, Vector2 size) {
  // The change in size is shared between the two offsets in proportion to the pivot. Growing from
  // 100 to 160 with pivot 0.25 moves the left edge out by 15 and the right edge by 45, so the
  // pivot point does not move.
  Vector2 d = size - GetSize(detail::Require(r, "SetSize", "rect"));
  Vector2 pivot = r->pivot();
  r->setOffsetMin(r->offsetMin() - Vector2::Scale(d, pivot));
  r->setOffsetMax(r->offsetMax() + Vector2::Scale(d, Vector2::one() - pivot));
}

void RectLayoutExtensions2::SetWidth(RectTransform* r, float w) {
  // The check runs while the argument is built, before SetSize is entered, so the error names
  // SetWidth.
  SetSize(r, {w, GetHeight(detail::Require(r, "SetWidth", "rect"))});
}
void RectLayoutExtensions2::SetHeight(RectTransform* r, float h) {
  SetSize(r, {GetWidth(detail::Require(r, "SetHeight", "rect")), h});
}

void RectLayoutExtensions2::SetPivotAndAnchors(RectTransform* r, Vector2 v) {
  detail::Require(r, "SetPivotAndAnchors", "rect")->setPivot(v);
  r->setAnchorMin(v);
  r->setAnchorMax(v);
}

void RectLayoutExtensions2::AnchorToCorners(RectTransform* r) {
  if (!r) throw std::invalid_argument("transform");
  RectTransform* p = r->parentRect();
  // Without a parent rectangle there is nothing to express anchors against, so nothing changes.
  if (!p) return;
  float w = p->rect().width, h = p->rect().height;
  Vector2 amin = r->anchorMin(), amax = r->anchorMax(), omin = r->offsetMin(), omax = r->offsetMax();
  // Along an axis where the parent has no extent, offsets cannot become anchors (the division
  // would give infinite or NaN anchors); that axis keeps its anchors and offsets.
  if (w != 0) {
    // An edge lies at anchor times parent size plus offset. With a parent 200 wide, anchor 0 and
    // offset 20 become anchor 0.1 and offset 0, which is the same edge.
    amin.x += omin.x / w;
    amax.x += omax.x / w;
    omin.x = omax.x = 0;
  }
  if (h != 0) {
    amin.y += omin.y / h;
    amax.y += omax.y / h;
    omin.y = omax.y = 0;
  }
  r->setAnchorMin(amin);
  r->setAnchorMax(amax);
  r->setOffsetMin(omin);
  r->setOffsetMax(omax);
}

// Keeps z, so that placing a corner does not change the rectangle's depth.
static void SetLocalXY(RectTransform* r, float x, float y) { r->setLocalPosition({x, y, r->localPosition().z}); }

void RectLayoutExtensions2::SetBottomLeftPosition(RectTransform* r, Vector2 p) {
  Vector2 pv = detail::Require(r, "SetBottomLeftPosition", "rect")->pivot(), s = GetSize(r);
  // The pivot lies pivot times size away from the bottom left corner: corner x 10, width 100 and
  // pivot 0.5 put it at 60.
  SetLocalXY(r, p.x + pv.x * s.x, p.y + pv.y * s.y);
}
void RectLayoutExtensions2::SetTopLeftPosition(RectTransform* r, Vector2 p) {
  Vector2 pv = detail::Require(r, "SetTopLeftPosition", "rect")->pivot(), s = GetSize(r);
  // The top edge is (1 - pivot) times the height above the pivot, so that part is subtracted: top
  // 50, height 40 and pivot 0.25 give 20.
  SetLocalXY(r, p.x + pv.x * s.x, p.y - (1 - pv.y) * s.y);
}
void RectLayoutExtensions2::SetBottomRightPosition(RectTransform* r, Vector2 p) {
  Vector2 pv = detail::Require(r, "SetBottomRightPosition", "rect")->pivot(), s = GetSize(r);
  SetLocalXY(r, p.x - (1 - pv.x) * s.x, p.y + pv.y * s.y);
}
void RectLayoutExtensions2::SetRightTopPosition(RectTransform* r, Vector2 p) {
  Vector2 pv = detail::Require(r, "SetRightTopPosition", "rect")->pivot(), s = GetSize(r);
  // With pivot (1, 1) both terms vanish and the position is the corner itself.
  SetLocalXY(r, p.x - (1 - pv.x) * s.x, p.y - (1 - pv.y) * s.y);
}

void RectLayoutExtensions2::AnchorInPivot(RectTransform* r) {
  RectTransform* parent = detail::Require(r, "AnchorInPivot", "rect")->parentRect();
  Vector2 size = parent ? parent->rect().size() : Vector2{};
  Vector2 p = r->anchoredPosition();
  // A position of -30 in a parent 100 wide gives 0.3 - 30, which is negative, so the anchor is 0;
  // a position of 30 gives 0.5. A zero size skips the division, leaving the sign of the position
  // to decide.
  auto axis = [](float pos, float s) { return (s != 0 ? std::fabs(pos) / s : 0.0f) + pos >= 0 ? 0.5f : 0.0f; };
  Vector2 a{axis(p.x, size.x), axis(p.y, size.y)};
  r->setAnchorMin(a);
  r->setAnchorMax(a);
}

void RectLayoutExtensions::SetAnchor(RectTransform* r, AnchorPresets preset, int offsetX, int offsetY) {
  // The position is set before the preset is checked, so it also applies when the method returns
  // early below.
  detail::Require(r, "SetAnchor", "rect")
      ->setAnchoredPosition({static_cast<float>(offsetX), static_cast<float>(offsetY)});
  struct Anchors {
    Vector2 min, max;
  };
  // Rows follow the order of AnchorPresets, because the value is the index; a new preset needs its
  // row at the same place. Equal min and max pin the rectangle to a point, and different ones
  // stretch it along that axis.
  static const Anchors table[] = {{{0, 1}, {0, 1}},
                                  {{0.5f, 1}, {0.5f, 1}},
                                  {{1, 1}, {1, 1}},
                                  {{0, 0.5f}, {0, 0.5f}},
                                  {{0.5f, 0.5f}, {0.5f, 0.5f}},
                                  {{1, 0.5f}, {1, 0.5f}},
                                  {{0, 0}, {0, 0}},
                                  {{0.5f, 0}, {0.5f, 0}},
                                  {{1, 0}, {1, 0}},
                                  {{0, 0}, {0, 0}} /* BottomStretch: unchanged */,
                                  {{0, 0}, {0, 1}},
                                  {{1, 0}, {1, 1}},
                                  {{0.5f, 0}, {0.5f, 1}},
                                  {{0, 1}, {1, 1}},
                                  {{0, 0.5f}, {1, 0.5f}},
                                  {{0, 0}, {1, 0}},
                                  {{0, 0}, {1, 1}}};
  int i = static_cast<int>(preset);
  // StretchAll serves as the last valid index, so a preset added after it must also move this
  // bound.
  if (i < 0 || i > static_cast<int>(AnchorPresets::StretchAll) || preset == AnchorPresets::BottomStretch) return;
  r->setAnchorMin(table[i].min);
  r->setAnchorMax(table[i].max);
}

void RectLayoutExtensions::SetPivot(RectTransform* r, PivotPresets preset) {
  detail::Require(r, "SetPivot", "rect");
  // Same order as PivotPresets, with y growing upwards: TopLeft is (0, 1).
  static const Vector2 table[] = {{0, 1},    {0.5f, 1}, {1, 1},    {0, 0.5f}, {0.5f, 0.5f},
                                  {1, 0.5f}, {0, 0},    {0.5f, 0}, {1, 0}};
  int i = static_cast<int>(preset);
  if (i < 0 || i > static_cast<int>(PivotPresets::BottomRight)) return;
  r->setPivot(table[i]);
}

}  // namespace Orvane::Systems::Utility
