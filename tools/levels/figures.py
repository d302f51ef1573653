"""The body (a rag-doll humanoid of a dozen bones on joints) and the bully (an animated figure
without physics), their meshes, materials and animation clips."""

from content import comp, node, vec, color

# Bone layout of the standing body, relative to its parent, in metres. The root sits at hip
# height so that the getting-up step (root to the hips' position at height 0.5) stands it on
# the ground. Each bone: (name, parent, local position, shape, size, mass, body part, material).
#   shape "capsule": radius, height along y, hanging down from the joint (centre at -height/2)
#   shape "box": size x, y, z, centred at +y/2 (the torso grows up from the hips)
#   shape "sphere": radius, centred at +radius (the head sits on the neck)
BONES = [
    ("Hips", None, (0, 0.5, 0), "box", (0.34, 0.2, 0.22), 3.0, "Torso", "Pants"),
    ("Torso", "Hips", (0, 0.1, 0), "box", (0.4, 0.5, 0.24), 3.0, "Torso", "Shirt"),
    ("Head", "Hips/Torso", (0, 0.52, 0), "sphere", 0.13, 1.2, "Head", "Skin"),
    ("UpperArm_L", "Hips/Torso", (-0.26, 0.46, 0), "capsule", (0.065, 0.32), 0.6, "Arm", "Shirt"),
    ("LowerArm_L", "Hips/Torso/UpperArm_L", (0, -0.32, 0), "capsule", (0.055, 0.3), 0.5, "Arm", "Skin"),
    ("UpperArm_R", "Hips/Torso", (0.26, 0.46, 0), "capsule", (0.065, 0.32), 0.6, "Arm", "Shirt"),
    ("LowerArm_R", "Hips/Torso/UpperArm_R", (0, -0.32, 0), "capsule", (0.055, 0.3), 0.5, "Arm", "Skin"),
    ("UpperLeg_L", "Hips", (-0.1, -0.1, 0), "capsule", (0.085, 0.42), 1.5, "Feet", "Pants"),
    ("LowerLeg_L", "Hips/UpperLeg_L", (0, -0.42, 0), "capsule", (0.075, 0.42), 1.2, "Feet", "Pants"),
    ("UpperLeg_R", "Hips", (0.1, -0.1, 0), "capsule", (0.085, 0.42), 1.5, "Feet", "Pants"),
    ("LowerLeg_R", "Hips/UpperLeg_R", (0, -0.42, 0), "capsule", (0.075, 0.42), 1.2, "Feet", "Pants"),
]
# Feet end at 0.5 + 0.5 - 0.1 - 0.42 - 0.42 - 0.075 ≈ 0.0 below the hips' parent: the root is
# placed at y = 0.5 + 0.02 so the soles float 2 cm above the ground while the body stands.

# Joint limits per bone (degrees): low x, high x, y, z.
LIMITS = {
    "Torso": (-30, 40, 20, 25),
    "Head": (-40, 40, 45, 30),
    "UpperArm_L": (-90, 90, 60, 80), "UpperArm_R": (-90, 90, 60, 80),
    "LowerArm_L": (-120, 0, 10, 10), "LowerArm_R": (-120, 0, 10, 10),
    "UpperLeg_L": (-90, 40, 25, 30), "UpperLeg_R": (-90, 40, 25, 30),
    "LowerLeg_L": (0, 130, 5, 5), "LowerLeg_R": (0, 130, 5, 5),
}

MATERIALS = {
    "Skin": color(0.96, 0.78, 0.62), "Shirt": color(0.85, 0.2, 0.2), "Pants": color(0.2, 0.3, 0.65),
    "BullyShirt": color(0.25, 0.25, 0.28), "BullyPants": color(0.35, 0.25, 0.15),
}


def mesh_name(shape, size):
    if shape == "box":
        return "Box_%g_%g_%g" % size
    if shape == "sphere":
        return "Sphere_%g" % size
    return "Capsule_%g_%g" % size


def mesh_asset(shape, size):
    name = mesh_name(shape, size)
    if shape == "box":
        return {"type": "Mesh", "name": name, "fields": {"shape": "Box", "size": vec(*size)}}
    if shape == "sphere":
        return {"type": "Mesh", "name": name, "fields": {"shape": "Sphere", "radius": size, "segments": 16, "rings": 10}}
    return {"type": "Mesh", "name": name,
            "fields": {"shape": "Capsule", "radius": size[0], "height": size[1], "segments": 12, "rings": 8}}


def shape_centre(shape, size):
    if shape == "box":
        return (0, size[1] / 2, 0)
    if shape == "sphere":
        return (0, size, 0)
    return (0, -size[1] / 2, 0)


def collider(shape, size, trigger=False):
    c = {"center": vec(*shape_centre(shape, size))}
    if trigger:
        c["isTrigger"] = True
    if shape == "box":
        c["size"] = vec(*size)
        return comp("BoxCollider", c)
    if shape == "sphere":
        c["radius"] = size
        return comp("SphereCollider", c)
    c["radius"], c["height"], c["direction"] = size[0], size[1], 1
    return comp("CapsuleCollider", c)


def visual(shape, size, material):
    return node("Mesh", [comp("MeshRenderer", {"mesh": mesh_name(shape, size), "material": material})],
                pos=shape_centre(shape, size))


def body(prefix, parts_with_videos=True):
    """The body's tree, ids prefixed so that several can share a file. Returns (node, ids)."""
    ids = {"root": prefix + "body", "hips": prefix + "hips", "feedbacks": prefix + "hitFeedbacks",
           "scoreFeedback": prefix + "scoreFeedback"}
    nodes = {}
    for name, parent, pos, shape, size, mass, part, material in BONES:
        comps = [comp("Rigidbody", {"mass": mass, "drag": 0, "angularDrag": 0.6, "isKinematic": True}),
                 collider(shape, size), comp("PlayerBone")]
        if parts_with_videos:
            comps.append(comp("PlayerImpactVideoTrigger", {"_bodyPart": part, "_onBodyVideoTriggered": "BodyVideoTriggered",
                                                      "_playerHitGround": "PlayerHitGround"}))
        if parent:
            lo, hi, ly, lz = LIMITS[name]
            comps.append(comp("ConfigurableJoint", {
                "connectedBody": prefix + parent.split("/")[-1].lower(),
                "xMotion": "Locked", "yMotion": "Locked", "zMotion": "Locked",
                "angularXMotion": "Limited", "angularYMotion": "Limited", "angularZMotion": "Limited",
                "lowAngularXLimit": {"limit": lo}, "highAngularXLimit": {"limit": hi},
                "angularYLimit": {"limit": ly}, "angularZLimit": {"limit": lz}}))
        children = [visual(shape, size, material)]
        if name == "Hips":
            # The trigger that pops balloons, and the reference the cameras and the flag follow.
            children.append(node("Balls", [comp("SphereCollider", {"radius": 0.35, "isTrigger": True})], tag="Balls"))
            comps.append(comp("TransformReferenceSetter", {"_reference": "PlayerTransform"}))
        nodes[name] = node(name, comps, children, pos=pos, tag="Player", id_=prefix + name.lower())
    for name, parent, *_ in BONES:
        if parent:
            nodes[parent.split("/")[-1]]["children"].append(nodes[name])
    root = node("Body", [
        comp("Rigidbody", {"mass": 4, "drag": 0, "angularDrag": 0.05, "useGravity": True, "isKinematic": False,
                           "constraints": 112}),
        # The stand: a flat pad under the soles that carries the standing body on the ground.
        comp("BoxCollider", {"center": vec(0, -0.51, 0), "size": vec(0.5, 0.02, 0.35)}),
        comp("Animator", {"controller": "BodyController"}),
        comp("PlayerKickReceiver", {"_powerUpgradeReference": "PowerUpgradeRef", "_vibrationOn": "VibrationOn", "_drag": 0.1,
                                    "_animator": ids["root"], "_timeScalingSystem": "TimeScalingSystem"}),
        comp("PlayerImpactReceiver", {"_obstacleThrowPower": "ObstacleThrowPower", "_vibrationOn": "VibrationOn", "_hitFeedbacks": ids["feedbacks"],
                                      "_onHit": "ObstacleHit", "_audioData": "ImpactSound",
                                      "_timeScalingSystem": "TimeScalingSystem", "_hitCooldown": 0.6,
                                      "_playerHitGround": "PlayerHitGround", "_scoreManager": "ScoreManager",
                                      "_scoreFeedback": ids["scoreFeedback"]}),
        comp("PlayerAnimationsHandler", {"_playerHitGround": "PlayerHitGround", "_hips": ids["hips"]}),
        comp("FeedbackSet", {"shake": {"enabled": True, "duration": 0.25, "amplitude": {"x": 0.3, "y": 0.3, "z": 0}, "frequency": 25},
                             "flash": {"enabled": True, "duration": 0.12, "color": color(1, 1, 1), "alpha": 0.35},
                             "intensityMultiplier": 0.02, "maxIntensity": 1.5, "unscaledTime": True},
             id_=ids["feedbacks"]),
        comp("ScoreFeedbackHandler", {"_target": ids["hips"], "_offset": vec(0, 1.2, 0),
                                      "_scoreFeedbackTemplate": "ScoreText", "_followDuration": 0.8},
             id_=ids["scoreFeedback"]),
    ], [nodes["Hips"]], pos=(0, 0.52, 0), euler=(0, 90, 0), id_=ids["root"])
    return root, ids


def body_meshes():
    return [mesh_asset(shape, size) for _, _, _, shape, size, *_ in BONES]


# ---- animation ----------------------------------------------------------------------------------

def curve(path, rotations=None, positions=None):
    c = {"path": path}
    if rotations:
        c["rotations"] = [{"time": t, "value": vec(*v)} for t, v in rotations]
    if positions:
        c["positions"] = [{"time": t, "value": vec(*v)} for t, v in positions]
    return c


def body_clips():
    idle = {"type": "AnimationClip", "name": "Body_Idle", "fields": {"loop": True, "length": 2.0, "curves": [
        curve("Hips/Torso", rotations=[(0, (0, 0, 0)), (1, (3, 0, 0)), (2, (0, 0, 0))]),
        curve("Hips/Torso/Head", rotations=[(0, (0, 0, 0)), (1, (-4, 6, 0)), (2, (0, 0, 0))]),
        curve("Hips/Torso/UpperArm_L", rotations=[(0, (0, 0, -8)), (1, (0, 0, -11)), (2, (0, 0, -8))]),
        curve("Hips/Torso/UpperArm_R", rotations=[(0, (0, 0, 8)), (1, (0, 0, 11)), (2, (0, 0, 8))]),
    ]}}
    # Doubled up by the kick: hips back, torso folded forward, hands to the groin, knees in.
    kick = {"type": "AnimationClip", "name": "Body_Kick", "fields": {"loop": False, "length": 0.6, "curves": [
        curve("Hips", positions=[(0, (0, 0.5, 0)), (0.2, (0, 0.42, 0))]),
        curve("Hips/Torso", rotations=[(0, (0, 0, 0)), (0.2, (40, 0, 0))]),
        curve("Hips/Torso/Head", rotations=[(0, (0, 0, 0)), (0.2, (-30, 0, 0))]),
        curve("Hips/Torso/UpperArm_L", rotations=[(0, (0, 0, -8)), (0.2, (-50, 0, 15))]),
        curve("Hips/Torso/UpperArm_R", rotations=[(0, (0, 0, 8)), (0.2, (-50, 0, -15))]),
        curve("Hips/Torso/UpperArm_L/LowerArm_L", rotations=[(0, (0, 0, 0)), (0.2, (-60, 0, 0))]),
        curve("Hips/Torso/UpperArm_R/LowerArm_R", rotations=[(0, (0, 0, 0)), (0.2, (-60, 0, 0))]),
        curve("Hips/UpperLeg_L", rotations=[(0, (0, 0, 0)), (0.2, (-25, 0, -8))]),
        curve("Hips/UpperLeg_R", rotations=[(0, (0, 0, 0)), (0.2, (-25, 0, 8))]),
        curve("Hips/UpperLeg_L/LowerLeg_L", rotations=[(0, (0, 0, 0)), (0.2, (30, 0, 0))]),
        curve("Hips/UpperLeg_R/LowerLeg_R", rotations=[(0, (0, 0, 0)), (0.2, (30, 0, 0))]),
    ]}}
    # From lying on the back to standing, arms raised at the end.
    getting_up = {"type": "AnimationClip", "name": "Body_GettingUp", "fields": {"loop": False, "length": 1.6, "curves": [
        curve("Hips", positions=[(0, (0, -0.35, 0)), (0.6, (0, -0.25, 0)), (1.2, (0, 0.0, 0)), (1.6, (0, 0.0, 0))],
              rotations=[(0, (-80, 0, 0)), (0.6, (-30, 0, 0)), (1.2, (0, 0, 0))]),
        curve("Hips/Torso", rotations=[(0, (0, 0, 0)), (0.6, (35, 0, 0)), (1.2, (0, 0, 0))]),
        curve("Hips/UpperLeg_L", rotations=[(0, (0, 0, 0)), (0.6, (-70, 0, 0)), (1.2, (0, 0, 0))]),
        curve("Hips/UpperLeg_R", rotations=[(0, (0, 0, 0)), (0.6, (-70, 0, 0)), (1.2, (0, 0, 0))]),
        curve("Hips/UpperLeg_L/LowerLeg_L", rotations=[(0, (0, 0, 0)), (0.6, (100, 0, 0)), (1.2, (0, 0, 0))]),
        curve("Hips/UpperLeg_R/LowerLeg_R", rotations=[(0, (0, 0, 0)), (0.6, (100, 0, 0)), (1.2, (0, 0, 0))]),
        curve("Hips/Torso/UpperArm_L", rotations=[(0, (0, 0, -10)), (1.2, (0, 0, -10)), (1.6, (0, 0, -150))]),
        curve("Hips/Torso/UpperArm_R", rotations=[(0, (0, 0, 10)), (1.2, (0, 0, 10)), (1.6, (0, 0, 150))]),
    ]}}
    controller = {"type": "AnimatorController", "name": "BodyController", "fields": {"defaultState": "Idle", "states": [
        {"name": "Idle", "clip": "Body_Idle", "speed": 1}, {"name": "Kick", "clip": "Body_Kick", "speed": 1},
        {"name": "Getting up", "clip": "Body_GettingUp", "speed": 1}]}}
    return [idle, kick, getting_up, controller]


# ---- the bully --------------------------------------------------------------------------------------

BULLY_PARTS = [
    # name, parent path, local position, mesh shape, size, material
    ("Pelvis", "", (0, 1.0, 0), "box", (0.4, 0.22, 0.26), "BullyPants"),
    ("Chest", "Pelvis", (0, 0.1, 0), "box", (0.5, 0.6, 0.3), "BullyShirt"),
    ("Head", "Pelvis/Chest", (0, 0.62, 0), "sphere", 0.15, "Skin"),
    ("Arm_L", "Pelvis/Chest", (-0.32, 0.55, 0), "capsule", (0.08, 0.62), "BullyShirt"),
    ("Arm_R", "Pelvis/Chest", (0.32, 0.55, 0), "capsule", (0.08, 0.62), "BullyShirt"),
    ("Leg_L", "Pelvis", (-0.12, -0.1, 0), "capsule", (0.1, 0.9), "BullyPants"),
    ("Leg_R", "Pelvis", (0.12, -0.1, 0), "capsule", (0.1, 0.9), "BullyPants"),
]


def bully_figure():
    nodes = {}
    for name, parent, pos, shape, size, material in BULLY_PARTS:
        nodes[name] = node(name, children=[visual(shape, size, material)], pos=pos)
    top = []
    for name, parent, *_ in BULLY_PARTS:
        if parent:
            nodes[parent.split("/")[-1]].setdefault("children", []).append(nodes[name])
        else:
            top.append(nodes[name])
    return top


def bully_meshes():
    return [mesh_asset(shape, size) for _, _, _, shape, size, _ in BULLY_PARTS]


def bully_clips():
    idle = {"type": "AnimationClip", "name": "Bully_Idle", "fields": {"loop": True, "length": 1.6, "curves": [
        curve("Pelvis/Chest", rotations=[(0, (0, 0, 0)), (0.8, (4, 0, 0)), (1.6, (0, 0, 0))]),
        curve("Pelvis/Chest/Arm_L", rotations=[(0, (0, 0, -10)), (0.8, (0, 0, -14)), (1.6, (0, 0, -10))]),
        curve("Pelvis/Chest/Arm_R", rotations=[(0, (0, 0, 10)), (0.8, (0, 0, 14)), (1.6, (0, 0, 10))]),
    ]}}
    # Wind-up, then the right leg swings forward and up into the victim.
    kick = {"type": "AnimationClip", "name": "Bully_Kick", "fields": {"loop": False, "length": 1.0, "curves": [
        curve("Pelvis/Leg_R", rotations=[(0, (0, 0, 0)), (0.35, (35, 0, 0)), (0.6, (-95, 0, 0)), (1.0, (0, 0, 0))]),
        curve("Pelvis/Chest", rotations=[(0, (0, 0, 0)), (0.35, (-8, 0, 0)), (0.6, (12, 0, 0)), (1.0, (0, 0, 0))]),
        curve("Pelvis/Chest/Arm_L", rotations=[(0, (0, 0, -10)), (0.6, (-40, 0, -40)), (1.0, (0, 0, -10))]),
        curve("Pelvis/Chest/Arm_R", rotations=[(0, (0, 0, 10)), (0.6, (40, 0, 40)), (1.0, (0, 0, 10))]),
    ]}}
    controller = {"type": "AnimatorController", "name": "BullyController", "fields": {"defaultState": "Idle", "states": [
        {"name": "Idle", "clip": "Bully_Idle", "speed": 1}, {"name": "Kick", "clip": "Bully_Kick", "speed": 1}]}}
    return [idle, kick, controller]


def materials():
    return [{"type": "Material", "name": name, "fields": {"shader": "Standard", "colors": [{"name": "_Color", "value": c}]}}
            for name, c in MATERIALS.items()]


def bystander_figure():
    """A standing figure of the bully's build in other colours; the rag-doll spawner stands it."""
    top = bully_figure()

    def recolour(n):
        for c in n.get("components", []):
            if c["type"] == "MeshRenderer" and c["fields"]["material"] == "BullyShirt":
                c["fields"]["material"] = "Shirt"
        for ch in n.get("children", []):
            recolour(ch)
    for n in top:
        recolour(n)
    return top


def ragdoll():
    """The physical double of the bystander: the same bone names, each a body on a joint, so that
    the rag-doll takes the figure's pose bone by bone."""
    nodes = {}
    for name, parent, pos, shape, size, material in BULLY_PARTS:
        comps = [comp("Rigidbody", {"mass": 1.5, "drag": 0.1, "angularDrag": 0.5}), collider(shape, size)]
        if parent:
            comps.append(comp("ConfigurableJoint", {
                "connectedBody": "rd" + parent.split("/")[-1], "xMotion": "Locked", "yMotion": "Locked",
                "zMotion": "Locked", "angularXMotion": "Limited", "angularYMotion": "Limited",
                "angularZMotion": "Limited", "lowAngularXLimit": {"limit": -60}, "highAngularXLimit": {"limit": 60},
                "angularYLimit": {"limit": 30}, "angularZLimit": {"limit": 30}}))
        nodes[name] = node(name, comps, [visual(shape, size, "Shirt" if material == "BullyShirt" else material)],
                           pos=pos, id_="rd" + name)
    top = []
    for name, parent, *_ in BULLY_PARTS:
        if parent:
            nodes[parent.split("/")[-1]].setdefault("children", []).append(nodes[name])
        else:
            top.append(nodes[name])
    return node("Ragdoll", [comp("Ragdoll"),
                            comp("DisableAfterSeconds", {"_disableAfterThisSeconds": 20})], top)
