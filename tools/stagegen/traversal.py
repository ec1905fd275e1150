"""Traversal content: the jump pads (plain, flash strike, wall ride left and
right), side walls, grind rails, fall zones and the fall-death floor, the
camera rig's move states, and the stage sections that place them.

make_stage.py calls write_templates() and camera_states(); waves.py extends
each stage's pattern with pattern(n), adds sections(layout) to its builders
and hands the finished wave to finish(layout, children), which adds the
pieces and cuts the gaps out of the track.

Sections, from stage 2 on:
- "jumppad": a pad in one lane throws a jump over a strong enemy behind it,
  with diamonds along the arc; the other lanes hold an enemy to take.
- "flashstrike": a pad whose leap throws the flash strike into a row of weak
  enemies behind it.
- "wallride": a pad across the track sends the character onto a side wall
  over a gap in the track; diamonds line the wall. Missing the wall means a
  fall: the gap hands the body to physics and the floor far below ends it.
- "grindrail": a rail across the track carries the character up and along a
  curve, diamonds on the way."""
import math
import sys

TRACKS = "Prefabs/Tracks/"
MATS = "Materials/Traversal/"
LANES = [-2.5, 0.0, 2.5]
SEGMENT = 20.0  # the track's segment length in waves.track()
TRACK_START = -20.0
MOVE_MAX_X = 4.0
WALL_RIDE_X = MOVE_MAX_X + 0.7
WALL_RIDE_Y = 3.0
RUN_SPEED = 25.0

COLOURS = {
    "Pad": "#FFC83C", "PadArrow": "#FF7A1A", "PadIlsum": "#FF4FD8", "PadWall": "#5CE1FF",
    "Wall": "#7F8FB8", "WallStripe": "#FFE45C", "Rail": "#D8E0EA", "RailPost": "#4A5874",
    "IconIlsum": "#FF66E0", "IconWall": "#6CF0FF", "Acquire": "#FFFFFF",
}

# Rails in their own space: from the track up along a curve and down again.
RAILS = {
    "GrindRail_Wave": [(0, 0.4, 1), (0, 2.2, 12), (0, 3.2, 26), (0, 2.2, 40), (0, 0.4, 52)],
    "GrindRail_Curve": [(0, 0.4, 1), (1.8, 2.0, 14), (-1.8, 3.0, 28), (1.2, 2.0, 42), (0, 0.4, 54)],
}


def ms():
    """make_stage's helpers (node, comp, write, clip, track, keys)."""
    main = sys.modules.get("__main__")
    return main if hasattr(main, "node") and hasattr(main, "clip") else __import__("make_stage")


def box(name, mat, pos, scale, rot=(0, 0, 0), prim="Cube"):
    m = ms()
    return m.node(name, list(pos), list(rot), list(scale),
                  [m.comp("engine::MeshFilter", primitive=prim),
                   m.comp("engine::MeshRenderer", materials=[{"asset": MATS + mat}])])


def trigger(center, size):
    return ms().comp("engine::BoxCollider", isTrigger=True, center=list(center), size=list(size))


# ---------------------------------------------------------------- curve

def catmull_rom(points, per_segment=8):
    """Samples of the centripetal curve through `points` (the game's rail
    curve), with mirrored phantom ends so it starts and ends on them."""
    pts = [tuple(map(float, p)) for p in points]

    def sub(a, b):
        return tuple(x - y for x, y in zip(a, b))

    def add(a, b):
        return tuple(x + y for x, y in zip(a, b))

    def mul(a, s):
        return tuple(x * s for x in a)

    def knot(a, b):
        return max(math.sqrt(math.sqrt(sum(d * d for d in sub(b, a)))), 1e-6)

    out = [pts[0]]
    for i in range(len(pts) - 1):
        p1, p2 = pts[i], pts[i + 1]
        p0 = pts[i - 1] if i > 0 else add(p1, sub(p1, p2))
        p3 = pts[i + 2] if i + 2 < len(pts) else add(p2, sub(p2, p1))
        t0 = 0.0
        t1 = t0 + knot(p0, p1)
        t2 = t1 + knot(p1, p2)
        t3 = t2 + knot(p2, p3)
        for k in range(1, per_segment + 1):
            t = t1 + (t2 - t1) * k / per_segment
            a1 = add(mul(p0, (t1 - t) / (t1 - t0)), mul(p1, (t - t0) / (t1 - t0)))
            a2 = add(mul(p1, (t2 - t) / (t2 - t1)), mul(p2, (t - t1) / (t2 - t1)))
            a3 = add(mul(p2, (t3 - t) / (t3 - t2)), mul(p3, (t - t2) / (t3 - t2)))
            b1 = add(mul(a1, (t2 - t) / (t2 - t0)), mul(a2, (t - t0) / (t2 - t0)))
            b2 = add(mul(a2, (t3 - t) / (t3 - t1)), mul(a3, (t - t1) / (t3 - t1)))
            out.append(add(mul(b1, (t2 - t) / (t2 - t1)), mul(b2, (t - t1) / (t2 - t1))))
    return out


def rounded(v):
    return [round(x, 3) for x in v]


# ---------------------------------------------------------------- templates

def materials():
    for name, colour in COLOURS.items():
        ms().write(MATS + name + ".json", {"shader": "Standard", "colors": {"_Color": colour}})


def pad_animator():
    m = ms()
    idle = m.clip("JumpPad_Idle", 1, True, [m.track("Model", "scale", y=m.keys((0, 1)))])
    jump = m.clip("JumpPad_Jump", 0.35, False, [
        m.track("Model", "scale", y=m.keys((0, 1), (0.1, 0.4), (0.22, 1.5), (0.35, 1)))])
    m.write("Animators/JumpPad.json", {"layers": [{"name": "Base", "defaultState": "Idle", "states": [
        {"name": "Idle", "clip": idle, "loop": True},
        {"name": "Jump", "clip": jump, "loop": False, "next": "Idle"}]}]})
    return "Animators/JumpPad"


def chevrons(mat, width):
    out = []
    for k, z in enumerate((-0.35, 0.35)):
        for side in (-1, 1):
            out.append(box("Arrow_%d_%s" % (k, "L" if side < 0 else "R"), mat, (side * width * 0.18, 0.17, z),
                           (width * 0.42, 0.06, 0.22), (0, side * 35, 0)))
    return out


def icon(mat, prim):
    m = ms()
    return m.node("SkillIcon", [0, 2.4, 0], None, [0.9, 0.9, 0.9], [
        m.comp("engine::MeshFilter", primitive=prim),
        m.comp("engine::MeshRenderer", materials=[{"asset": MATS + mat}]),
        m.comp("Kestrun::BounceMotion", rotationSpeed=160, bounceSpeed=3, bounceAmount=0.25)])


def acquire_fx():
    m = ms()
    return m.node("AcquireFX", [0, 1.5, 0], None, None, [
        m.comp("Kestrun::RotateOverTime", rotationDirection=[0, 540, 0])], [
        box("Burst_%d" % k, "Acquire", (math.cos(k * math.pi / 3) * 1.1, 0.4 * (k % 2), math.sin(k * math.pi / 3) * 1.1),
            (0.25, 0.25, 0.25), (45, k * 30, 45)) for k in range(6)], active=False)


def pad(name, behaviour, fields, mat, width, extra_children):
    m = ms()
    init = {"initialLevel": 1, "unitType": "E_JUMPPAD", "isPlayerCanAttackThis": False,
            "isAlwaysPlayerWinThis": True, "isThisAttacksMeWhenMyLevelIsLow": False,
            "isThisPushesMeWhenMyLevelIsLow": False, "isCanGetExp": False,
            "animator": {"ref": "", "component": "engine::Animator"}, "t_body": {"ref": "Body"}}
    m.write(TRACKS + name + ".json", m.node(name, layer="Enemy", comps=[
        trigger((0, 1.0, 0), (width, 2.0, 1.6)),
        m.comp("Kestrun::Enemy"),
        m.comp("Kestrun::EnemyInitializer", **init),
        m.comp("engine::Animator", controller={"asset": pad_animator()}),
        m.comp(behaviour, **fields)], children=[
        m.node("Model", children=[box("Plate", mat, (0, 0.07, 0), (width, 0.14, 1.6))] +
               chevrons("PadArrow", width)),
        m.node("Body", [0, 1, 0])] + extra_children))


def pads():
    pad("JumpPad", "Kestrun::AI_JumpPad", {}, "Pad", 2.2, [])
    pad("JumpPad_Ilsum", "Kestrun::AI_JumpPad_Ilsum",
        {"_skillIconAnimObj": {"ref": "SkillIcon"}, "_acquireFX": {"ref": "AcquireFX"}},
        "PadIlsum", 2.2, [icon("IconIlsum", "Sphere"), acquire_fx()])
    for side, direction in (("L", "LEFT"), ("R", "RIGHT")):
        pad("JumpPad_WallRide_" + side, "Kestrun::AI_JumpPad_WallRide",
            {"_jumpDir": direction, "_skillIconAnimObj": {"ref": "SkillIcon"}, "_acquireFX": {"ref": "AcquireFX"}},
            "PadWall", 8.2, [icon("IconWall", "Cube"), acquire_fx()])


def wall():
    """A side wall ten units long, its inner face half a unit past the rider."""
    m = ms()
    m.write(TRACKS + "Wall.json", m.node("Wall", children=[
        box("Panel", "Wall", (0, 3.0, 5), (0.6, 8, 10)),
        box("Stripe", "WallStripe", (0, 3.0, 5), (0.64, 0.35, 10))]))


def piece(name, behaviour, center, size, fields=None, visual=()):
    m = ms()
    m.write(TRACKS + name + ".json", m.node(name, layer="Enemy", comps=[
        trigger(center, size), m.comp("Kestrun::BattleTrack"), m.comp(behaviour, **(fields or {}))],
        children=list(visual) or None))


def fall_pieces():
    # Only a body on the track (not one riding the wall above it) drops.
    piece("FallZone_Starter", "Kestrun::AI_Track_FallZoneStarter", (0, 0.9, 10), (8.4, 1.8, 20))
    # Only a rider at wall height is taken back; a body already falling is not.
    piece("FallZone_Exiter", "Kestrun::AI_Track_FallZoneExiter", (0, 4.5, 0), (12, 4, 1))
    piece("FallDie", "Kestrun::AI_Track_FallDie", (0, 0, 40), (24, 4, 80))


def rail_template(name, points):
    m = ms()
    samples = catmull_rom(points, 6)
    visual = []
    for i in range(len(samples) - 1):
        a, b = samples[i], samples[i + 1]
        d = [b[k] - a[k] for k in range(3)]
        length = math.sqrt(sum(x * x for x in d))
        yaw = math.degrees(math.atan2(d[0], d[2]))
        pitch = -math.degrees(math.asin(d[1] / length))
        mid = [(a[k] + b[k]) / 2 for k in range(3)]
        mid[1] -= 0.12
        visual.append(box("Bar_%02d" % i, "Rail", mid, (0.22, 0.2, length + 0.05), (pitch, yaw, 0)))
    posts = []
    for i, p in enumerate(samples[::6][1:-1]):
        posts.append(box("Post_%d" % i, "RailPost", (p[0], (p[1] - 0.2) / 2, p[2]), (0.2, max(0.1, (p[1] - 0.2) / 2), 0.2),
                         prim="Cylinder"))
    m.write(TRACKS + name + ".json", m.node(name, children=[
        m.node("Rail", comps=[m.comp("Quillnest::Util::SplinePath", controlPoints=[list(map(float, p)) for p in points])]),
        m.node("Start", layer="Enemy", comps=[
            trigger((0, 1.0, 0), (8.4, 2.0, 1.0)), m.comp("Kestrun::BattleTrack"),
            m.comp("Kestrun::AI_Track_GrindRail", _splineObj={"ref": "Rail", "component": "Quillnest::Util::SplinePath"})]),
        m.node("Visual", children=visual + posts)]))


def write_templates():
    materials()
    pads()
    wall()
    fall_pieces()
    for name, points in RAILS.items():
        rail_template(name, points)


# ---------------------------------------------------------------- camera

def camera_states(run_pos, run_rot):
    """The camera rig's move states, each back to "Run" (or holding)."""
    m = ms()

    def pose_clip(name, length, loop, poses):
        # poses: (time, position, rotation)
        def axes(idx, part):
            return m.keys(*[(pose[0], pose[1 + part][idx]) for pose in poses])
        return m.clip(name, length, loop, [
            m.track("Main Camera", "position", x=axes(0, 0), y=axes(1, 0), z=axes(2, 0)),
            m.track("Main Camera", "rotation", x=axes(0, 1), y=axes(1, 1), z=axes(2, 1))])

    run = (run_pos, run_rot)
    lifted = ((0, 9.8, -14.5), (26, 0, 0))
    pushed = ((0, 6.8, -9), (18, 0, 0))
    wall = {"R": ((-1.8, 6.6, -11), (18, 6, -9)), "L": ((1.8, 6.6, -11), (18, -6, 9))}
    fall = ((0, 12, -5), (62, 0, 0))
    states = [
        {"name": "Action_Jump", "clip": pose_clip("CameraRig_Action_Jump", 1.0, False,
                                                  [(0, *run), (0.5, *lifted), (1.0, *run)]), "loop": False,
         "next": "Run"},
        {"name": "Action_Ilsum", "clip": pose_clip("CameraRig_Action_Ilsum", 0.9, False,
                                                   [(0, *run), (0.35, *pushed), (0.9, *run)]), "loop": False,
         "next": "Run"},
    ]
    for side in ("L", "R"):
        states += [
            {"name": "WallRide_Enter_" + side, "clip": pose_clip("CameraRig_WallRide_Enter_" + side, 0.3, False,
                                                               [(0, *run), (0.3, *wall[side])]), "loop": False,
             "next": "WallRide_Hold_" + side},
            {"name": "WallRide_Hold_" + side, "clip": pose_clip("CameraRig_WallRide_Hold_" + side, 1, True,
                                                              [(0, *wall[side])]), "loop": True},
            {"name": "WallRide_Exit_" + side, "clip": pose_clip("CameraRig_WallRide_Exit_" + side, 0.6, False,
                                                              [(0, *wall[side]), (0.6, *run)]), "loop": False,
             "next": "Run"}]
    states += [
        {"name": "Die_Fall", "clip": pose_clip("CameraRig_Die_Fall", 1.2, False, [(0, *run), (1.2, *fall)]),
         "loop": False, "next": "Die_FallHold"},
        {"name": "Die_FallHold", "clip": pose_clip("CameraRig_Die_FallHold", 1, True, [(0, *fall)]), "loop": True}]
    return states


# ---------------------------------------------------------------- stage sections

def pattern(n):
    """The traversal sections a stage mixes in: pads first, flash strikes from
    stage 4, wall rides over gaps from stage 7, grind rails from stage 10."""
    kinds = []
    if n >= 2:
        kinds.append("jumppad")
    if n >= 4:
        kinds.append("flashstrike")
    if n >= 7:
        kinds.append("wallride")
    if n >= 10:
        kinds.append("grindrail")
    return kinds


# How often each section may come in one stage (by stage number); past that
# the row is the stage's own section for it, so its level curve stays close
# to what it was without them.
QUOTA_KINDS = ("jumppad", "flashstrike", "wallride", "grindrail")


def quota(kind, n):
    return {"jumppad": 2 if n < 7 else 1, "flashstrike": 1, "wallride": 1, "grindrail": 1}[kind]


def _state(layout):
    st = layout.__dict__.setdefault("traversal", {"pieces": [], "gaps": [], "used": {}})
    return st


def _quota_left(layout, kind):
    used = _state(layout)["used"]
    if used.get(kind, 0) >= quota(kind, layout.n):
        return False
    used[kind] = used.get(kind, 0) + 1
    return True


# The stage's own sections, which waves.Layout builds itself.
OWN_KINDS = ("snake", "gate", "ladder", "rail")


def _fallback(layout, z):
    base = [k for k in layout.d["pattern"] if k in OWN_KINDS]
    return getattr(layout, base[layout.row % len(base)])(z)


def _place(name, template, pos, rot=None, scale=None):
    t = {"position": rounded(pos)}
    if rot:
        t["rotation"] = list(rot)
    if scale:
        t["scale"] = list(scale)
    return {"name": name, "template": template, "transform": t}


def _diamond(layout, name, pos):
    layout.items.append(_place(name, "Prefabs/Items/Diamond", pos))


def jumppad(layout, z):
    if not _quota_left(layout, "jumppad"):
        return _fallback(layout, z)
    lanes = list(range(3))
    layout.rng.shuffle(lanes)
    pad_x, take_x = LANES[lanes[0]], LANES[lanes[1]]
    name = "Row%02d_" % layout.row
    layout.enemies.append(_place(name + "JumpPad", TRACKS + "JumpPad", (pad_x, 0, z)))
    # The jump covers 1.2 runs of a second: 30 units, 7 up at its middle.
    over = z + 15
    take = layout.take_level()
    layout.enemies.append(layout_unit(layout, name + "Over", pad_x, over, layout.strong_level()))
    layout.enemies.append(layout_unit(layout, name + "PadTake", take_x, over, take, layout.take_template()))
    for k in range(1, 6):
        dz = 5.0 * k
        _diamond(layout, name + "Arc%d" % k, (pad_x, 7 * math.sin(math.pi * dz / 30.0) - 0.8, z + dz))
    layout.level += take
    return 34.0


def flashstrike(layout, z):
    if not _quota_left(layout, "flashstrike"):
        return _fallback(layout, z)
    x = layout.rng.choice(LANES)
    name = "Row%02d_" % layout.row
    layout.enemies.append(_place(name + "FlashPad", TRACKS + "JumpPad_Ilsum", (x, 0, z)))
    count = 4
    dup = {"type": "Kestrun::EnemyDuplicator",
           "fields": {"count": count, "lineShape": "STRAIGHT", "_basicInterval": 2.5}}
    layout.enemies.append(layout_unit(layout, name + "Strike", x, z + 14, 1, extra=[dup]))
    layout.level += count
    return 14 + 2.5 * count


def wallride(layout, z):
    if not _quota_left(layout, "wallride"):
        return _fallback(layout, z)
    st = _state(layout)
    side = "R" if len(st["gaps"]) % 2 == 0 else "L"
    sign = 1 if side == "R" else -1
    name = "Row%02d_" % layout.row
    layout.enemies.append(_place(name + "WallPad", TRACKS + "JumpPad_WallRide_" + side, (0, 0, z)))
    # The gap is the first whole track segment well past the pad: the rider
    # is on the wall in 0.15 s (under 4 units).
    k = int(math.ceil((z + 8 - TRACK_START) / SEGMENT))
    g0 = TRACK_START + k * SEGMENT
    g1 = g0 + SEGMENT
    st["gaps"].append(k)
    pieces = st["pieces"]
    wall_x = sign * (WALL_RIDE_X + 0.9)
    wz = z + 1
    i = 0
    while wz < g1 + 4:
        pieces.append(_place(name + "Wall%d" % i, TRACKS + "Wall", (wall_x, 0, wz)))
        wz += 10
        i += 1
    pieces.append(_place(name + "FallStart", TRACKS + "FallZone_Starter", (0, 0, g0)))
    pieces.append(_place(name + "FallExit", TRACKS + "FallZone_Exiter", (0, 0, g1 + 1.5)))
    pieces.append(_place(name + "FallDie", TRACKS + "FallDie", (0, -16, g0)))
    for j in range(6):
        _diamond(layout, name + "Wall%d" % j, (sign * (WALL_RIDE_X - 0.3), WALL_RIDE_Y, g0 - 4 + 5 * j))
    # Off the wall the rider drifts back over the track for 0.6 s; a row to
    # take waits after it.
    span = g1 + 24 - z
    layout.gate(z + span)
    return span


def grindrail(layout, z):
    if not _quota_left(layout, "grindrail"):
        return _fallback(layout, z)
    names = sorted(RAILS)
    rail = names[len([1 for p in _state(layout)["pieces"] if "Rail" in p["template"]]) % len(names)]
    name = "Row%02d_" % layout.row
    _state(layout)["pieces"].append(_place(name + "Rail", TRACKS + rail, (0, 0, z)))
    samples = catmull_rom(RAILS[rail], 6)
    for j, p in enumerate(samples[3:-4:3]):
        _diamond(layout, name + "Rail%d" % j, (p[0], p[1], z + p[2]))
    span = RAILS[rail][-1][2] + 22
    layout.gate(z + span)
    return span


def layout_unit(layout, name, x, z, level, template="Prefabs/Units/EnemyUnit", extra=()):
    return {"name": name, "template": template, "transform": {"position": [x, 0, round(z, 3)]},
            "components": [{"type": "Kestrun::EnemyInitializer", "fields": {"initialLevel": int(level)}}] + list(extra)}


def sections(layout):
    return {"jumppad": lambda z: jumppad(layout, z), "flashstrike": lambda z: flashstrike(layout, z),
            "wallride": lambda z: wallride(layout, z), "grindrail": lambda z: grindrail(layout, z)}


def finish(layout, children):
    """Adds the wave's traversal pieces and cuts the gaps out of its track."""
    st = _state(layout)
    if st["gaps"]:
        cut = set()
        for k in st["gaps"]:
            cut |= {"Segment_%02d" % k, "Edge_%02d_L" % k, "Edge_%02d_R" % k}
        for c in children:
            if c.get("name") == "Track":
                c["children"] = [s for s in c["children"] if s["name"] not in cut]
    if st["pieces"]:
        children.append(ms().node("Traversal", children=st["pieces"]))
    return children
