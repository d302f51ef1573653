"""Small helpers that write the content format: object nodes, components, rectangles."""

import json
import math
import os


def vec(x, y, z=None):
    return {"x": x, "y": y} if z is None else {"x": x, "y": y, "z": z}


def color(r, g, b, a=1.0):
    return [r, g, b, a]


def comp(type_, fields=None, id_=None, enabled=True):
    c = {"type": type_}
    if id_:
        c["id"] = id_
    if not enabled:
        c["enabled"] = False
    if fields:
        c["fields"] = fields
    return c


def node(name, components=None, children=None, pos=None, euler=None, scale=None, id_=None, tag=None,
         active=True, transform_type=None, transform_fields=None):
    n = {"name": name}
    if id_:
        n["id"] = id_
    if tag:
        n["tag"] = tag
    if not active:
        n["active"] = False
    t = {}
    if transform_type:
        t["type"] = transform_type
    if pos is not None:
        t["localPosition"] = vec(*pos)
    if euler is not None:
        t["localEulerAngles"] = vec(*euler)
    if scale is not None:
        t["localScale"] = vec(*scale)
    if transform_fields:
        t.update(transform_fields)
    if t:
        n["transform"] = t
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def rect(name, components=None, children=None, anchor_min=None, anchor_max=None, pos=None, size=None,
         pivot=None, id_=None, active=True):
    """A canvas element. anchor_min/anchor_max are fractions of the parent; pos the anchored position."""
    fields = {}
    if anchor_min is not None:
        fields["anchorMin"] = vec(*anchor_min)
    if anchor_max is not None:
        fields["anchorMax"] = vec(*anchor_max)
    if pos is not None:
        fields["anchoredPosition"] = vec(*pos)
    if size is not None:
        fields["sizeDelta"] = vec(*size)
    if pivot is not None:
        fields["pivot"] = vec(*pivot)
    return node(name, components, children, id_=id_, active=active, transform_type="RectTransform",
                transform_fields=fields)


def stretch(name, components=None, children=None, id_=None, active=True):
    return rect(name, components, children, anchor_min=(0, 0), anchor_max=(1, 1), size=(0, 0), id_=id_,
                active=active)


def text(name, value, font_size, pos=None, size=(800, 100), color_=None, alignment="MiddleCenter", id_=None,
         extra=None, anchor=None):
    fields = {"text": value, "fontSize": font_size, "alignment": alignment, "raycastTarget": False}
    if color_:
        fields["color"] = color_
    comps = [comp("Text", fields)] + (extra or [])
    a = anchor
    return rect(name, comps, pos=pos, size=size, id_=id_, anchor_min=a, anchor_max=a)


def image(name, color_, pos=None, size=(100, 100), raycast=False, id_=None, extra=None, children=None,
          anchor=None, sprite=None):
    fields = {"color": color_, "raycastTarget": raycast}
    if sprite:
        fields["sprite"] = sprite
    comps = [comp("Image", fields)] + (extra or [])
    return rect(name, comps, children, pos=pos, size=size, id_=id_, anchor_min=anchor, anchor_max=anchor)


def yaw_towards(dx, dz):
    """Yaw in degrees that turns +z towards (dx, dz) (left-handed, y up)."""
    return math.degrees(math.atan2(dx, dz))


def look_euler(eye, target):
    """Euler angles (x pitch, y yaw) that look from eye at target."""
    dx, dy, dz = target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return (round(pitch, 3), round(yaw, 3), 0)


def write_json(root, relative, data):
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
