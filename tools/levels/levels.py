"""The level templates. The body is kicked from x = 0 towards negative x; each level lays its
obstacles, balloons and props along that track, the end point at x = -length."""

from content import comp, node, vec, color, look_euler
import figures

# The meter's zones in the 0-360 form: the pointer rests at yaw 10 and swings to 95.
REST_YAW = 10
ZONES = [("DR", 10, 24), ("LR", 24, 37), ("DY", 37, 47), ("LY", 47, 50.5), ("G", 50.5, 54.5),
         ("LY", 54.5, 58), ("DY", 58, 68), ("LR", 68, 81), ("DR", 81, 96)]
ZONE_COLOURS = {"DR": color(0.6, 0.1, 0.1), "LR": color(0.95, 0.35, 0.3), "DY": color(0.85, 0.65, 0.1),
                "LY": color(1, 0.9, 0.4), "G": color(0.2, 0.85, 0.3)}

# The kick vector for a multiplier of 1 (world axes): forwards along -x and up.
KICK_DIRECTION = (-1250, 625, 0)


def box(name, pos, size, material, euler=None, id_=None, components=None):
    """A unit box scaled to `size`."""
    return node(name, [comp("MeshRenderer", {"mesh": "UnitBox", "material": material})] + (components or []),
                pos=pos, euler=euler, scale=size, id_=id_)


def meter():
    """The dial lies in the pointer's local x-z plane; the meter, placed in the level above the
    bully and the body, turns it to face the kick camera (local y towards -z) and the dial centres
    the swing upwards."""
    segments = []
    for i, (name, lo, hi) in enumerate(ZONES):
        width = (hi - lo) * 0.9 * 3.14159 / 180
        segments.append(node("Zone%d_%s" % (i, name), children=[
            # Neighbours overlap at their corners: every other one sits 5 mm nearer the camera, so
            # no two faces share a depth.
            box("Segment", (0, 0.005 * (i % 2), 0.9), (width, 0.02, 0.3), "Zone_" + name)],
            euler=(0, (lo + hi) / 2, 0)))
    pointer = node("Pointer", children=[box("Needle", (0, 0.03, 0.45), (0.05, 0.03, 0.95), "Needle")],
                   id_="pointer", euler=(0, REST_YAW, 0))
    dial = node("Dial", children=segments + [pointer], euler=(0, -52.5, 0))
    return node("PowerMeter", [
        comp("PowerMeter", {"_pointer": "pointer", "_tamselInputSystem": "TapInput",
                            "_powerLevels": [{"level": n, "range": vec(lo, hi)} for n, lo, hi in ZONES]})],
        [dial], id_="meter", pos=(0.55, 2.15, -1.2), euler=(-90, 0, 0))


def bully():
    return node("Bully", [
        comp("Animator", {"controller": "BullyController"}),
        comp("BullyKick", {"_audioData": "KickSound", "_powerMeter": "meter", "_kickParticle": "kickParticle",
                           "_direction": vec(*KICK_DIRECTION)}),
    ], figures.bully_figure() + [
        node("KickParticle", [comp("ParticleSystem", {
            "duration": 0.4, "looping": False, "playOnAwake": False, "startLifetime": {"min": 0.3, "max": 0.6},
            "startSpeed": {"min": 2, "max": 5}, "startSize": {"min": 0.08, "max": 0.18},
            "startColor": {"min": color(1, 0.9, 0.3), "max": color(1, 0.6, 0.1)}, "maxParticles": 60,
            "bursts": [{"time": 0, "count": 40}], "shape": "Sphere", "shapeRadius": 0.2}),
            comp("ParticleSystemRenderer")], id_="kickParticle", pos=(-0.5, 1.0, 0)),
    ], pos=(1.15, 0, 0), euler=(0, -90, 0), id_="bully")


def cameras(prefix, length):
    """The kick camera looks down a little on the bully, the body and the meter; the gameplay
    camera follows the body from above and behind, looking at it, and zooms to keep it big; the
    finish camera looks down on the body lying by its flag, framed below the result box."""
    kick_eye = (0.9, 3.3, -6.8)
    kick = node("KickCamera", [comp("VirtualCamera", {"priority": 10, "lens": {"fieldOfView": 42}})],
                pos=kick_eye, euler=look_euler(kick_eye, (0.7, 1.75, 0)), id_="kickCam")
    gameplay = node("GameplayCamera", [
        comp("VirtualCamera", {"priority": 10, "followOffset": vec(7, 4.5, -11), "damping": vec(0.25, 0.5, 0.25),
                               "lookAt": "hips", "lookAtDamping": 0.1, "lens": {"fieldOfView": 50}}),
        comp("CameraFollower", {"_target": "PlayerTransform"}),
        comp("FollowZoom", {"width": 16, "damping": 0.4, "minFOV": 30, "maxFOV": 46}),
        comp("CameraZoomOnHit")], pos=(7, 5.5, -11), euler=look_euler((7, 5.5, -11), (0, 1, 0)), id_="gameplayCam")
    finish = node("FinishCamera", [
        comp("VirtualCamera", {"priority": 10, "followOffset": vec(2.5, 4.5, -6.5), "damping": vec(0.5, 0.5, 0.5),
                               "lens": {"fieldOfView": 45}}),
        comp("CameraFollower", {"_target": "PlayerTransform"})],
        pos=(2.5, 4.5, -6.5), euler=(24, -21, 0), id_="finishCam")
    manager = node("CameraManager", [comp("CameraManager", {
        "_kickCamera": "kickCam", "_gameplayCamera": "gameplayCam", "_finishCamera": "finishCam",
        "_playerHitGround": "PlayerHitGround"})])
    return [manager, kick, gameplay, finish]


def cinematic(name, x, width, cam_offset, priority=10):
    """A trigger volume that switches on a camera of its own as the body passes. It stays on for
    the rest of the level, so its priority is the other cameras': the finish camera, switched on
    later, takes over from it."""
    cam_id = name[0].lower() + name[1:] + "Cam"
    return node(name, [
        comp("BoxCollider", {"isTrigger": True, "center": vec(0, 10, 0), "size": vec(width, 20, 8)}),
        comp("CinematicCamera", {"_camera": cam_id})],
        [node("Camera", [comp("VirtualCamera", {"priority": priority, "followOffset": vec(*cam_offset),
                                                 "damping": vec(0.2, 0.2, 0.2), "lookAt": "hips",
                                                 "lookAtDamping": 0.1, "lens": {"fieldOfView": 50}}),
                         comp("CameraFollower", {"_target": "PlayerTransform"})],
              id_=cam_id, active=False, pos=cam_offset)], pos=(x, 0, 0))


def ground(length, material):
    # The ground runs from behind the bully to three level lengths past the start, so that the
    # longest upgraded kicks still land on it.
    total = 3 * length + 200
    return node("Ground", [
        comp("BoxCollider", {"center": vec(0, -0.5, 0), "size": vec(total, 1, 60)}),
        comp("GroundHitDetection", {"_playerHitGround": "PlayerHitGround"}),
        comp("OnCollisionSound", {"_audioData": "ImpactSound", "_onCollisionTag": "Player", "_playLimit": 1}),
    ], [node("Surface", [comp("MeshRenderer", {"mesh": "GroundPlane", "material": material})],
             scale=(total / 100.0, 1, 0.6))], pos=(100 - total / 2, 0, 0), tag="Ground")


def track(length):
    """Start and end points, the distance checker, the stop check, the flag and the finish line."""
    return [
        node("StartPoint", id_="startPoint", pos=(0, 0, 0)),
        node("EndPoint", id_="endPoint", pos=(-length, 0, 0)),
        node("Tracking", [
            comp("DistanceChecker", {"_startPoint": "startPoint", "_player": "hips", "_endPoint": "endPoint",
                                     "_playerProgression": "PlayerProgression", "_currentDistance": "CurrentDistance",
                                     "_playerHitGround": "PlayerHitGround", "_distanceMultiplier": 1}),
            comp("PlayerMoveCheck", {"_playerHitGround": "PlayerHitGround", "_rb": "hips", "_waitForSeconds": 2}),
            comp("PlayerFlagHandler", {"_playerHitGround": "PlayerHitGround", "_flagTemplate": "Flag", "_rb": "hips"}),
            comp("PlayerSoundsHandler", {"_playerHitGround": "PlayerHitGround", "_levelEndAudio": "CrowdSound",
                                         "_ballsHitAudio": "KickSound"}),
            comp("FlyTextHandler", {"_target": "hips", "_offset": vec(0, 2, 0), "_flyTime": 2.5,
                                    "_messageList": ["Wheee!", "Bye!", "So far!", "Ouch!", "Flying!"],
                                    "_onHit": "ObstacleHit", "_textFeedback": "RemarkText", "_chance": 0.6}),
        ]),
        node("FinishLine", [
            comp("BoxCollider", {"isTrigger": True, "center": vec(0, 5, 0), "size": vec(0.6, 10, 12)}),
            comp("FinishLine", {"_renderer": "finishRenderer", "_transparentMaterial": "FinishTransparent"})],
            [node("Banner", [comp("SkinnedMeshRenderer", {"mesh": "FinishBanner", "material": "FinishWhite"})],
                  id_="finishRenderer", pos=(0, 4, 0))], pos=(-length, 0, 0)),
    ]


# ---- level objects ------------------------------------------------------------------------------

def base_obstacle(extra=None):
    f = {"_playerHitGround": "PlayerHitGround", "_onObstacleHit": "ObstacleHit"}
    f.update(extra or {})
    return f


def hit_particle(target_id):
    return comp("OnHitParticle", {"_particlePosition": target_id, "_particle": "HitBurst"})


def bend_pole(name, x, height=6, id_=None):
    oid = id_ or name[0].lower() + name[1:]
    return node(name, [
        comp("BoxCollider", {"center": vec(0, height / 2, 0), "size": vec(0.5, height, 1.2)}),
        comp("BendObstacle", dict(base_obstacle(), _mesh=oid + "Mesh")),
        hit_particle(oid + "Top"),
        comp("OnCollisionSound", {"_audioData": "ImpactSound", "_onCollisionTag": "Player", "_playLimit": 1}),
    ], [node("Mesh", [comp("SkinnedMeshRenderer", {"mesh": "BendPole", "material": "PostRed"})], id_=oid + "Mesh",
                  scale=(1, height / 6.0, 1)),
        node("Top", id_=oid + "Top", pos=(0, height, 0))], pos=(x, 0, 0), tag="Obstacle", id_=oid)


def crate_stack(name, x, count=3, dependents=None, y=0, floating=False):
    """Crates that shatter; each carries the others as dependents, so a crash anywhere topples the
    whole stack and the body flies on through it. Floating crates (held up in the air) are light
    bodies without gravity, which the body knocks aside instead of bouncing off: whether an arc
    meets one then decides its score, not its distance. Returns the nodes."""
    nodes, ids = [], []
    for i in range(count):
        oid = "%s%d" % (name[0].lower() + name[1:], i)
        ids.append(oid)
    for i, oid in enumerate(ids):
        deps = ids[:i] + ids[i + 1:]
        if i == 0 and dependents:
            deps = deps + dependents
        body = [comp("Rigidbody", {"mass": 0.3, "drag": 0.5, "useGravity": False})] if floating else []
        nodes.append(node("%s_%d" % (name, i), body + [
            comp("BoxCollider", {"size": vec(1.4, 1.4, 1.4)}),
            comp("CollisionLayer", {"layer": "Crate"}),
            comp("ShatteredObstacle", dict(base_obstacle({"_dependentObstacles": deps}),
                                           _normalObject=oid + "Look", _shatteredObjectTemplate="CrateShattered")),
            hit_particle(oid)],
            [node("Look", [comp("MeshRenderer", {"mesh": "Crate", "material": "CrateWood"})], id_=oid + "Look")],
            pos=(x, y + 0.7 + 1.4 * i, 0), tag="Obstacle", id_=oid))
    return nodes


def sky_crates(name, x, y, count):
    """Crates held up in the air by a bunch of balloons, where the high arcs pass."""
    return crate_stack(name, x, count, y=y, floating=True) + [balloon_bunch(name + "Lift", x, y + 1.4 * count - 2.5,
                                                                            count=3)]


def breakable_floor(name, x, pieces=4):
    oid = name[0].lower() + name[1:]
    piece_nodes = [node("Piece%d" % i, [comp("BoxCollider", {"size": vec(1.5, 0.3, 3)}),
                                         comp("MeshRenderer", {"mesh": "FloorPiece", "material": "Planks"}),
                                         comp("DisableColliderOnCollision", {"_collisionTag": "Ground",
                                                                              "_waitForSeconds": 2})],
                        pos=(-2.25 + 1.5 * i, 0, 0), id_="%sPiece%d" % (oid, i)) for i in range(pieces)]
    return node(name, [
        comp("BoxCollider", {"center": vec(0, 0.2, 0), "size": vec(1.5 * pieces, 0.4, 3)}),
        comp("BreakableFloor", dict(base_obstacle(), _floorPieces=["%sPiece%d" % (oid, i) for i in range(pieces)])),
        hit_particle(oid)], [
        node("Legs", [comp("MeshRenderer", {"mesh": "TableLegs", "material": "Wood"})], pos=(0, -1.5, 0)),
        *piece_nodes], pos=(x, 3, 0), tag="Obstacle", id_=oid)


def ragdoll_spawner(name, x):
    oid = name[0].lower() + name[1:]
    return node(name, [
        comp("CapsuleCollider", {"center": vec(0, 0.9, 0), "radius": 0.35, "height": 1.8, "direction": 1}),
        comp("RagDollSpawner", {"_onCollisionWithTag": "Player", "_ragDollTemplate": "Ragdoll"}),
        hit_particle(oid),
        comp("OnCollisionSound", {"_audioData": "CrowdSound", "_onCollisionTag": "Player", "_audioKeysToPlay": ["Oh"]}),
    ], figures.bystander_figure(), pos=(x, 0.5, 0), euler=(0, 90, 0), tag="Obstacle", id_=oid)


def balloon_bunch(name, x, height, count=4):
    oid = name[0].lower() + name[1:]
    balloons, ropes = [], []
    for i in range(count):
        bid = "%sBalloon%d" % (oid, i)
        dx, dz = (i - (count - 1) / 2) * 0.7, (i % 2) * 0.5 - 0.25
        balloons.append(node("Balloon%d" % i, [
            comp("Rigidbody", {"mass": 0.05, "drag": 1.5, "useGravity": False}),
            comp("SphereCollider", {"radius": 0.45, "isTrigger": True}),
            comp("CollisionLayer", {"layer": "Balloon"}),
            comp("ConfigurableJoint", {"connectedBody": oid + "Anchor", "xMotion": "Limited", "yMotion": "Limited",
                                       "zMotion": "Limited", "linearLimit": {"limit": 2.5}}),
            comp("Balloon", {"_particlesPool": "BalloonBurstPool", "_popSound": "BalloonSound"}),
            comp("BalloonJointFix"),
            comp("MeshRenderer", {"mesh": "Balloon", "material": "BalloonRubber"}),
            comp("AddForceOnEvent", {"_whenToAddForce": "ObstacleHit", "_animationCurve": "InOutSine",
                                     "_time": 1, "_height": 0.6})],
            pos=(dx, height + 2.5 + 0.3 * (i % 2), dz), id_=bid))
        ropes.append(node("String%d" % i, [comp("LineRenderer", {"width": 0.02, "color": color(0.9, 0.9, 0.9)}),
                                           comp("BalloonRope", {"_balloon": bid})], pos=(0, height, 0)))
    return node(name, [comp("BalloonGroup", {"_balloons": ["%sBalloon%d" % (oid, i) for i in range(count)]})],
                [node("Anchor", [comp("Rigidbody", {"mass": 1, "isKinematic": True}),
                                 comp("MeshRenderer", {"mesh": "Weight", "material": "Pole"})],
                      pos=(0, height, 0), id_=oid + "Anchor")] + balloons + ropes, pos=(x, 0, 0), id_=oid)


def balloon_stand(name, x, count=3):
    oid = name[0].lower() + name[1:]
    flies = []
    for i in range(count):
        fid = "%sFly%d" % (oid, i)
        flies.append(node("Tied%d" % i, [comp("LineRenderer", {"width": 0.02, "color": color(0.9, 0.9, 0.9)})], [
            node("Balloon", [comp("Rigidbody", {"mass": 0.05, "drag": 1, "useGravity": False}),
                             comp("SphereCollider", {"radius": 0.45, "isTrigger": True}),
                             comp("CollisionLayer", {"layer": "Balloon"}),
                             comp("ConfigurableJoint", {"connectedBody": oid + "Body", "xMotion": "Limited",
                                                        "yMotion": "Limited", "zMotion": "Limited",
                                                        "linearLimit": {"limit": 1.8}}),
                             comp("BallonFly"), comp("BalloonJointFix"),
                             comp("Balloon", {"_particlesPool": "BalloonBurstPool", "_popSound": "BalloonSound"}),
                             comp("MeshRenderer", {"mesh": "Balloon", "material": "BalloonRubber"})],
                 pos=((i - 1) * 0.8, 2.2, 0), id_=fid)], pos=(0, 1.6, 0)))
    return node(name, [
        comp("Rigidbody", {"mass": 5, "isKinematic": True}, id_=oid + "Body"),
        comp("BoxCollider", {"center": vec(0, 0.8, 0), "size": vec(1.2, 1.6, 1.2)}),
        comp("ShatteredObstacle", dict(base_obstacle(), _normalObject=oid + "Look",
                                       _shatteredObjectTemplate="StandShattered")),
        comp("BalloonStand", {"_balloons": ["%sFly%d" % (oid, i) for i in range(count)]}),
        hit_particle(oid)],
        [node("Look", [comp("MeshRenderer", {"mesh": "Stand", "material": "Stripes"})], id_=oid + "Look",
              pos=(0, 0.8, 0))] + flies, pos=(x, 0, 0), tag="Obstacle", id_=oid)


def prop(name, x, z, mesh, material, scale=(1, 1, 1), y=0, fade=True, extra=None):
    oid = name[0].lower() + name[1:]
    comps = [comp("MeshRenderer", {"mesh": mesh, "material": material}, id_=oid + "Renderer")] + (extra or [])
    if fade:
        comps.append(comp("FadeObjectOnFinish", {"_renderer": oid + "Renderer", "_transparentMaterial": "PropFade"}))
    return node(name, comps, pos=(x, y, z), scale=scale, id_=oid)


def tree(name, x, z, tall, look):
    """A trunk under a canopy of the look's own (none for a cactus); the canopy, or the cactus,
    fades when the finish camera comes on."""
    oid = name[0].lower() + name[1:]
    trunk_id = oid + ("Canopy" if look["canopy"] is None else "Trunk")
    parts = [node("Trunk", [comp("MeshRenderer", {"mesh": "Trunk", "material": look["trunk"]}, id_=trunk_id)],
                  pos=(0, 2 * tall, 0), scale=(1, tall, 1))]
    if look["canopy"]:
        parts.append(node("Canopy", [comp("MeshRenderer", {"mesh": "Canopy", "material": look["canopy"]},
                                          id_=oid + "Canopy")],
                          pos=(0, 4 * tall + 1.6, 0), scale=look["canopy_scale"]))
    return node(name, [comp("FadeObjectOnFinish", {"_renderer": oid + "Canopy", "_transparentMaterial": "PropFade"})],
                parts, pos=(x, 0, z), id_=oid)


def effects(x):
    """The reactive effect components, by a spring pad, a gong and a confetti cannon."""
    return [
        node("SpringPad", [
            comp("BoxCollider", {"center": vec(0, 0.15, 0), "size": vec(3, 0.3, 3)}),
            comp("ParticlesTrigger", {"_collideWithTag": "Player", "_particleSystem": "springDust",
                                      "_particlesLimit": 1}),
            comp("AnimationTrigger", {"_onTriggerWithTag": "Player", "_animationStateName": "Bounce"}),
            comp("Animator", {"controller": "SpringController"}),
            comp("OnCollisionSound", {"_audioData": "ImpactSound", "_onCollisionTag": "Player", "_playLimit": 3}),
            comp("MeshRenderer", {"mesh": "SpringPad", "material": "Rubber"})],
            [node("Dust", [comp("ParticleSystem", {"duration": 0.5, "looping": False, "playOnAwake": True,
                                                   "bursts": [{"time": 0, "count": 25}], "maxParticles": 40,
                                                   "stopAction": "Destroy"}), comp("ParticleSystemRenderer")],
                  id_="springDust", active=False)], pos=(x, 0, 0)),
        node("ConfettiCannon", [
            comp("ParticleSystem", {"duration": 1.5, "looping": False, "playOnAwake": False, "maxParticles": 200,
                                    "bursts": [{"time": 0, "count": 150}], "startSpeed": {"min": 6, "max": 12},
                                    "shape": "Cone", "shapeAngle": 25},
                 id_="confetti"),
            comp("ParticleSystemRenderer"),
            comp("ActivateParticleOnValueChange", {"_variable": "PlayerHitGround", "_activateOnVal": True}),
            comp("MeshRenderer", {"mesh": "Cannon", "material": "Pole"})], pos=(x - 8, 0.75, 6)),
        node("Fireworks", [
            comp("ParticleSystem", {"duration": 1, "looping": False, "playOnAwake": False, "maxParticles": 80,
                                    "bursts": [{"time": 0, "count": 60}]}, id_="fireworks"),
            comp("ParticleSystemRenderer"),
            comp("ActivateParticleOnEvent", {"_whenToActivate": "ObstacleHit", "_particleSystem": "fireworks"})],
            pos=(x - 4, 12, 10)),
        node("Scarecrow", [
            comp("BoxCollider", {"size": vec(1.4, 1.4, 1.4)}),
            comp("Rigidbody", {"mass": 2}),
            comp("DisableColliderAfterSeconds", {"_disableAfterThisSeconds": 30}),
            comp("MeshRenderer", {"mesh": "Crate", "material": "Wood"})], pos=(x - 12, 0.7, 2.5)),
        node("Sign", [comp("DisableAfterSeconds", {"_disableAfterThisSeconds": 45}),
                      comp("MeshRenderer", {"mesh": "Sign", "material": "Pole"}),
                      comp("CreationSound", {"_audioData": "UIClickSound"}),
                      comp("OnTriggerSound", {"_audioData": "CrowdSound", "_onCollisionTag": "Player",
                                              "_audioKeysToPlay": ["Congrats"]}),
                      comp("BoxCollider", {"isTrigger": True, "center": vec(0, 4, 0), "size": vec(1, 8, 10)})],
             pos=(x - 16, 1.5, 4)),
    ]


# ---- the levels ----------------------------------------------------------------------------------

# The looks: ground material, sky colour, and the scenery's trees (trunk and canopy materials,
# canopy scale; no canopy for a cactus) and rocks.
LOOKS = {
    "Meadow": {"ground": "Grass", "sky": color(0.55, 0.75, 0.95), "trunk": "Bark", "canopy": "Leaves",
               "canopy_scale": (1, 0.85, 1), "rock": "Stone"},
    "Desert": {"ground": "Sand", "sky": color(0.96, 0.83, 0.62), "trunk": "Cactus", "canopy": None,
               "canopy_scale": None, "rock": "Sandstone"},
    "Tundra": {"ground": "Snow", "sky": color(0.78, 0.85, 0.93), "trunk": "Bark", "canopy": "Pine",
               "canopy_scale": (0.6, 1.5, 0.6), "rock": "Ice"},
    "Autumn": {"ground": "Leaflitter", "sky": color(0.98, 0.66, 0.5), "trunk": "Bark", "canopy": "AutumnLeaves",
               "canopy_scale": (1.1, 0.8, 1.1), "rock": "Stone"},
}

# The campaign: name, look and length (the end point at x = -length). The lengths ramp with the
# kick power the pilot's economy owns on reaching each level; the last level is an open run,
# long and sparse, repeated once reached. Measured and tuned with `thudder simulate` (see
# docs/balance.md).
CAMPAIGN = [
    ("Level1", "Meadow", 140), ("Level2", "Meadow", 150), ("Level3", "Meadow", 160),
    ("Level4", "Desert", 170), ("Level5", "Desert", 180), ("Level6", "Desert", 190),
    ("Level7", "Tundra", 200), ("Level8", "Tundra", 210), ("Level9", "Tundra", 220),
    ("Level10", "Autumn", 230), ("Level11", "Autumn", 240), ("Level12", "Autumn", 260),
]

# The body is released near x = -14 (obstacles before it would stop the kick). Without hits the
# flight peaks at about 10 m near x = -30 (zone DR), 15 m near x = -65 (DY) and 18 m near x = -72
# (G), and lands near x = -67, -135 and -128 (then slides on); upgraded kicks arc higher and
# further. A level lays its obstacles as a field over the reach of all these arcs: on the ground
# where they come down, and crates held up by balloons at heights drawn below the envelope of the
# arcs, so that every kick meets a share of them, and every hit throws the body on and up.
GROUND_KINDS = ["crates", "pole", "floor", "stand", "spawner", "bunch"]


# Heights (x, y) along which the kicks pass: the low band follows the unupgraded arcs, the high
# band the upgraded ones. Crates held there meet the arcs and throw the body on.
LOW_BAND = [(-36, 6), (-42, 6.5), (-58, 9), (-72, 10), (-88, 12), (-102, 12), (-122, 11), (-152, 7), (-180, 6),
            (-700, 6)]
HIGH_BAND = [(-100, 24), (-112, 30), (-140, 34), (-175, 30), (-190, 40), (-215, 24), (-255, 16), (-300, 16),
             (-340, 12), (-420, 14), (-700, 10)]


def band(points, x):
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        if x1 <= x <= x0:
            return y0 + (y1 - y0) * (x - x0) / (x1 - x0)
    return points[-1][1] if x < points[-1][0] else points[0][1]


def layout(index, length, rng):
    """The obstacles of a level: a ground run and crates in the air along the two bands, from just
    past the release to well beyond the end point, drawn from the level's own random stream; the
    last (open) level sets them further apart."""
    items = [("effects", -20 - rng.uniform(4, 30))]
    far = -max(length * 1.9, 360)
    spread = 1.5 if index == len(CAMPAIGN) - 1 else 1.0
    kinds = []
    x = -26 - rng.uniform(0, 6)
    n = 0
    while x > far:
        if not kinds:
            kinds = GROUND_KINDS[:]
            rng.shuffle(kinds)
        kind = kinds.pop()
        name = "%s%02d" % (kind.capitalize(), n)
        if kind == "crates":
            items.append(("crates", name, x, rng.randint(1, 3)))
        elif kind == "pole":
            items.append(("pole", name, x, rng.uniform(3.5, 5.5)))
        elif kind == "bunch":
            items.append(("bunch", name, x, rng.uniform(5, 12)))
        else:
            items.append((kind, name, x))
        n += 1
        x -= rng.uniform(8, 15) * spread
    n = 0
    for points, start, gap in ((LOW_BAND, -38, (12, 17)), (HIGH_BAND, -100, (20, 32))):
        x = start - rng.uniform(0, 8)
        while x > far:
            y = band(points, x) + rng.uniform(-1.5, 1.5)
            items.append(("sky", "Sky%02d" % n, x, round(y, 1), rng.randint(2, 3)))
            n += 1
            x -= rng.uniform(*gap) * spread
    return items


def level(index, name, look_name, length):
    import random
    rng = random.Random(1000 + index)
    look = LOOKS[look_name]
    objects = []
    for item in layout(index, length, rng):
        kind = item[0]
        if kind == "crates":
            objects += crate_stack(item[1], item[2], item[3])
        elif kind == "sky":
            objects += sky_crates(item[1], item[2], item[3], item[4])
        elif kind == "pole":
            objects.append(bend_pole(item[1], item[2], item[3]))
        elif kind == "bunch":
            objects.append(balloon_bunch(item[1], item[2], item[3]))
        elif kind == "floor":
            objects.append(breakable_floor(item[1], item[2]))
        elif kind == "stand":
            objects.append(balloon_stand(item[1], item[2]))
        elif kind == "spawner":
            objects.append(ragdoll_spawner(item[1], item[2]))
        elif kind == "effects":
            objects += effects(item[1])
    scenery = [tree("Tree%d" % i, -12 - i * rng.uniform(18, 28), 9 + rng.uniform(0, 10), rng.uniform(0.9, 1.5), look)
               for i in range(length // 23)]
    scenery += [tree("FarTree%d" % i, -25 - i * rng.uniform(13, 21), 26 + rng.uniform(0, 10), rng.uniform(1.1, 1.9),
                     look) for i in range(length // 17)]
    scenery += [prop("Rock%d" % i, -7 - i * rng.uniform(24, 38), -4 - rng.uniform(0, 3), "Rock", look["rock"],
                     scale=(rng.uniform(0.6, 1.4),) * 3, fade=False) for i in range(length // 31)]
    body, _ = figures.body("")
    root = node(name, [comp("LevelSky", {"_color": look["sky"]}),
                       comp("LevelMusic", {"_music": "Music%sLoop" % look_name, "_musicOn": "MusicOn"})], children=[
        bully(), meter(), body, ground(length, look["ground"]), *track(length), *cameras("", length),
        cinematic("CinematicHigh", -length * 0.35, 6, (-4, 6, -9)),
        cinematic("CinematicLow", -length * 0.7, 6, (-7, 1.5, -5)),
        node("Obstacles", children=objects),
        node("Scenery", children=scenery),
    ])
    return root
