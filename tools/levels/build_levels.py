#!/usr/bin/env python3
"""The level builder: writes the persistent scene, the level templates, the body and the props,
with the meshes, materials and animation clips they use, into a content directory.

    python3 tools/levels/build_levels.py [CONTENT_DIR]     (default: content/ of the repository)

The output is committed with the builder. The JSON it writes is the format a designer edits
and `thudder validate` checks; a change made by hand there is lost at the next run, so lasting
changes go here. Only the Python standard library is used."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from content import comp, node, vec, color, rect, write_json  # noqa: E402
import figures  # noqa: E402
import levels  # noqa: E402
import scene  # noqa: E402


def procedural(name, shape, **fields):
    f = {"shape": shape}
    for k, v in fields.items():
        f[k] = vec(*v) if isinstance(v, tuple) else v
    return {"type": "Mesh", "name": name, "fields": f}


def bend_pole_mesh(height=6.0, half=0.25, rings=8, bend=2.5):
    """A square column along +y whose blend shape 0 bends its top towards -x (the flight's way)."""
    vertices, triangles, deltas = [], [], []
    corners = [(-half, -half), (half, -half), (half, half), (-half, half)]
    for r in range(rings + 1):
        y = height * r / rings
        for x, z in corners:
            vertices.append(vec(x, y, z))
            t = y / height
            deltas.append(vec(-bend * t * t, -0.6 * t * t, 0))
    # The side faces, wound to face outwards.
    for r in range(rings):
        for c in range(4):
            a, b = r * 4 + c, r * 4 + (c + 1) % 4
            a2, b2 = a + 4, b + 4
            triangles += [a, a2, b, b, a2, b2]
    top = rings * 4
    triangles += [top, top + 2, top + 1, top, top + 3, top + 2]
    return {"type": "Mesh", "name": "BendPole", "fields": {
        "vertices": vertices, "triangles": triangles,
        "blendShapes": [{"name": "Bent", "deltaVertices": deltas}]}}


def meshes():
    out = [procedural("UnitBox", "Box", size=(1, 1, 1)),
           procedural("GroundPlane", "Plane", size=(100, 0, 100), subdivisions=8),
           procedural("Crate", "Box", size=(1.4, 1.4, 1.4)),
           procedural("CratePiece", "Box", size=(0.7, 0.7, 0.7)),
           procedural("FloorPiece", "Box", size=(1.5, 0.3, 3)),
           procedural("TableLegs", "Box", size=(5.6, 2.7, 2.4)),
           procedural("Balloon", "Sphere", radius=0.45, segments=16, rings=10),
           procedural("Weight", "Cylinder", radius=0.2, height=0.3, segments=12),
           procedural("Stand", "Box", size=(1.2, 1.6, 1.2)),
           procedural("StandPiece", "Box", size=(0.6, 0.8, 0.6)),
           procedural("Trunk", "Cylinder", radius=0.35, height=4, segments=10),
           procedural("Canopy", "Sphere", radius=2.2, segments=12, rings=8),
           procedural("Rock", "Sphere", radius=1, segments=8, rings=6),
           procedural("SpringPad", "Cylinder", radius=1.5, height=0.3, segments=16),
           procedural("Cannon", "Cylinder", radius=0.4, height=1.5, segments=12),
           procedural("Sign", "Box", size=(0.2, 3, 2)),
           procedural("FinishBanner", "Box", size=(0.3, 8, 12)),
           procedural("FlagPole", "Cylinder", radius=0.05, height=2.2, segments=8),
           procedural("FlagCloth", "Box", size=(0.02, 0.6, 0.9)),
           procedural("Spark", "Sphere", radius=0.1, segments=6, rings=4),
           bend_pole_mesh()]
    seen = {m["name"] for m in out}
    for m in figures.body_meshes() + figures.bully_meshes():
        if m["name"] not in seen:
            seen.add(m["name"])
            out.append(m)
    return out


def materials():
    def mat(name, c, shader="Standard", floats=None):
        f = {"shader": shader, "colors": [{"name": "_Color", "value": c}]}
        if floats:
            f["floats"] = [{"name": k, "value": v} for k, v in floats.items()]
        return {"type": "Material", "name": name, "fields": f}

    out = figures.materials()
    out += [mat("Zone_" + name, c, "Unlit") for name, c in levels.ZONE_COLOURS.items()]
    out += [mat("Needle", color(0.1, 0.1, 0.1), "Unlit"),
            mat("Grass", color(0.35, 0.65, 0.3)), mat("Sand", color(0.9, 0.8, 0.55)), mat("Snow", color(0.92, 0.95, 1)),
            mat("FinishWhite", color(1, 1, 1)), mat("FinishTransparent", color(1, 1, 1), "Transparent", {"_Transparency": 1}),
            mat("Pole", color(0.55, 0.55, 0.6)), mat("Wood", color(0.6, 0.4, 0.2)), mat("Planks", color(0.7, 0.5, 0.3)),
            mat("BalloonRubber", color(1, 1, 1)), mat("Stripes", color(0.9, 0.3, 0.5)), mat("Leaves", color(0.16, 0.45, 0.2)),
            mat("Bark", color(0.45, 0.3, 0.18)), mat("CrateWood", color(0.92, 0.58, 0.18)),
            mat("PostRed", color(0.88, 0.18, 0.15)),
            mat("Stone", color(0.5, 0.5, 0.5)), mat("PropFade", color(1, 1, 1), "Transparent", {"_Transparency": 1}),
            mat("Rubber", color(0.15, 0.15, 0.15)), mat("FlagYellow", color(1, 0.85, 0.1)),
            mat("SparkGlow", color(1, 0.9, 0.5), "Unlit"),
            mat("Leaflitter", color(0.62, 0.42, 0.2)), mat("Cactus", color(0.3, 0.56, 0.28)),
            mat("Sandstone", color(0.82, 0.56, 0.36)), mat("Pine", color(0.12, 0.36, 0.26)),
            mat("Ice", color(0.72, 0.86, 0.96)), mat("AutumnLeaves", color(0.9, 0.45, 0.12))]
    return out


def clips():
    spring = [{"type": "AnimationClip", "name": "Spring_Bounce", "fields": {"loop": False, "length": 0.5, "curves": [
        {"path": "", "positions": [{"time": 0, "value": vec(0, 0, 0)}, {"time": 0.15, "value": vec(0, -0.1, 0)},
                                   {"time": 0.3, "value": vec(0, 0.15, 0)}, {"time": 0.5, "value": vec(0, 0, 0)}]}]}},
              {"type": "AnimatorController", "name": "SpringController", "fields": {"defaultState": "Rest", "states": [
                  {"name": "Rest", "clip": None, "speed": 1}, {"name": "Bounce", "clip": "Spring_Bounce", "speed": 1}]}}]
    return figures.body_clips() + figures.bully_clips() + spring + text_float("ScoreText", 1.2) + text_float("RemarkText", 1.8)


def text_float(name, length):
    """A floating text's one state: its label rises and eases off, then the text calls OnComplete."""
    rise = [{"time": 0, "value": vec(0, 0, 0)}, {"time": length * 0.7, "value": vec(0, 1.2, 0)},
            {"time": length, "value": vec(0, 1.5, 0)}]
    return [{"type": "AnimationClip", "name": name + "_Float", "fields": {
                "loop": False, "length": length, "curves": [{"path": "Label", "positions": rise}],
                "events": [{"time": length, "functionName": "OnComplete"}]}},
            {"type": "AnimatorController", "name": name + "Controller", "fields": {
                "defaultState": "Float", "states": [{"name": "Float", "clip": name + "_Float", "speed": 1}]}}]


def burst(name, colour, count=30, extra=None):
    fields = {"duration": 0.6, "looping": False, "playOnAwake": True, "startLifetime": {"min": 0.3, "max": 0.7},
              "startSpeed": {"min": 3, "max": 7}, "startSize": {"min": 0.1, "max": 0.25},
              "startColor": {"min": colour, "max": colour}, "maxParticles": count * 2,
              "bursts": [{"time": 0, "count": count}], "shape": "Sphere", "shapeRadius": 0.3,
              "gravityModifier": 0.5}
    fields.update(extra or {})
    return node(name, [comp("ParticleSystem", fields), comp("ParticleSystemRenderer")])


def shattered(name, piece_mesh, material, size, n=2):
    """The pieces a prop breaks into: n x n bars, each the prop's full depth (a piece mesh is a
    cube, stretched along z)."""
    pieces = []
    step = size / n
    for i in range(n):
        for j in range(n):
            pos = (-size / 2 + step * (i + 0.5), -size / 2 + step * (j + 0.5), 0)
            pieces.append(node("Piece%d%d" % (i, j), [
                comp("Rigidbody", {"mass": 0.8, "drag": 0.1}),
                comp("BoxCollider", {"size": vec(step, step, step)}),
                comp("CollisionLayer", {"layer": "Debris"}),
                comp("MeshRenderer", {"mesh": piece_mesh, "material": material}),
                comp("DisableColliderAfterSeconds", {"_disableAfterThisSeconds": 3}),
                comp("DisableAfterSeconds", {"_disableAfterThisSeconds": 4})], pos=pos, scale=(1, 1, n)))
    return node(name, children=pieces)


def templates():
    body, _ = figures.body("")
    flag = node("Flag", [comp("Flag", {"_distanceText": "flagLabel", "_distance": "CurrentDistance",
                                       "_audioData": "FlagSound", "_playerTransform": "PlayerTransform"})], [
        node("Pole", [comp("MeshRenderer", {"mesh": "FlagPole", "material": "Pole"})], pos=(0, 1.1, 0)),
        node("Cloth", [comp("MeshRenderer", {"mesh": "FlagCloth", "material": "FlagYellow"})], pos=(0, 1.9, 0.45)),
        node("Label", [comp("WorldText", {"text": "0 m", "color": color(0.1, 0.1, 0.1), "size": 0.4})],
             id_="flagLabel", pos=(0, 2.6, 0))])
    # The texts' own animations float them up and, at their end, remove them (OnComplete).
    score_text = node("ScoreText", [comp("RichTextFeedback", {"_text": "scoreLabel"}),
                                    comp("Animator", {"controller": "ScoreTextController"})], [
        node("Label", [comp("WorldText", {"text": "", "color": color(1, 0.85, 0.2), "size": 0.8})], id_="scoreLabel")])
    remark = node("RemarkText", [comp("TextFeedback", {"_text": "remarkLabel"}),
                                 comp("Animator", {"controller": "RemarkTextController"})], [
        node("Label", [comp("WorldText", {"text": "", "color": color(1, 1, 1), "size": 0.6})], id_="remarkLabel")])
    picture = rect("HitVideoPicture", [comp("UiHitVideo", {"_image": "pictureImage", "_videoPlayer": "pictureVideo",
                                                           "_uiHitVideoPool": "UIHitVideoPool"})],
                   [rect("Picture", [comp("Image", {"color": color(1, 1, 1), "raycastTarget": False})],
                         id_="pictureImage", size=(300, 300)),
                    node("Player", [comp("VideoPlayer", {"isLooping": False})], id_="pictureVideo")],
                   size=(300, 300))
    return {
        "templates/levels/%s.json" % name: levels.level(i, name, look, length)
        for i, (name, look, length) in enumerate(levels.CAMPAIGN)
    } | {
        "templates/body/Body.json": body,
        "templates/body/Ragdoll.json": figures.ragdoll(),
        "templates/props/Flag.json": flag,
        "templates/props/CrateShattered.json": shattered("CrateShattered", "CratePiece", "CrateWood", 1.4),
        "templates/props/StandShattered.json": shattered("StandShattered", "StandPiece", "Stripes", 1.2),
        "templates/effects/HitBurst.json": burst("HitBurst", color(1, 0.95, 0.6), extra={"stopAction": "Destroy"}),
        "templates/effects/BalloonBurst.json": burst("BalloonBurst", color(1, 1, 1), 40, {"stopAction": "Disable"}),
        "templates/ui/ScoreText.json": score_text,
        "templates/ui/RemarkText.json": remark,
        "templates/ui/HitVideoPicture.json": picture,
    }


def level_assets():
    return [
        # Pieces of shattered props pass through each other: the debris of a smashed wall would
        # otherwise pile up into hundreds of contacts. Balloons are triggers that only the body's
        # popper sets off: they skip each other, the debris and the crates they hold up, which
        # would otherwise be tested against them every step.
        {"type": "PhysicsSettings", "name": "PhysicsSettings", "fields": {
            "gravity": vec(0, -7.5, 0), "layers": ["Default", "Debris", "Balloon", "Crate"],
            "ignoredLayerPairs": [{"a": "Debris", "b": "Debris"}, {"a": "Balloon", "b": "Balloon"},
                                  {"a": "Balloon", "b": "Debris"}, {"a": "Balloon", "b": "Crate"}]}},
        {"type": "ParticleSystemPool", "name": "BalloonBurstPool", "fields": {"template": "BalloonBurst",
                                                                              "extendAmount": 4}},
        {"type": "UIHitVideoPool", "name": "UIHitVideoPool", "fields": {"template": "HitVideoPicture",
                                                                        "extendAmount": 2}},
        {"type": "BodyPartEvent", "name": "BodyVideoTriggered"},
    ]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "content")
    write_json(out, "scene.json", scene.scene())
    write_json(out, "assets/render/meshes.json", {"assets": meshes()})
    write_json(out, "assets/render/materials.json", {"assets": materials()})
    write_json(out, "assets/animation/clips.json", {"assets": clips()})
    write_json(out, "assets/gameplay/level_objects.json", {"assets": level_assets()})
    for path, tree in templates().items():
        write_json(out, path, tree)


if __name__ == "__main__":
    main()
