"""The other dimension and the look of each stage's worlds.

A portal section puts an entry portal in one lane of the normal track; a
player whose level reaches the portal's crosses to a stretch of track built
anotherDimensionPosX to the side, with its own ground, buildings, enemies
and diamonds, and an exit portal across its end. The wave's portalObj is that
exit portal, so the player comes back on the normal track 8 past it. A
player who does not cross meets a short row of weak enemies instead; the
level the stage expects counts only that row, so both routes reach the boss.

It also gives every stage's normal world a ground and buildings in its
theme's colours, and writes the portal templates, the ground fog materials
and the skyline the game scene carries.

Called from make_stage.py (the templates and the scene's references) and
from waves.py (the section, the backgrounds and the wave's portal)."""
import random

OFFSET_X = 1000.0  # where the other world lies along x
LANES = [-2.5, 0.0, 2.5]
STRETCH = 180.0  # length of the other world's track between the portals
RETURN_PAST = 8.0  # the player comes back this far past the exit portal
FIRST_STAGE = 4
PORTAL_LEVEL = 5
CLEAR_AFTER = 30.0  # open track past the entry portal, so its lane is free to take
PORTAL_SHARE = 0.5  # of the expected level at the portal: the level it asks
# A first-round portal comes before the rows that make the most of a good
# player's level (ladders, rows past a hundred), so it asks less.
EARLY_PORTAL_SHARE = 0.35
GATE_SNAKE = 10  # weak enemies in the other world's first row
PAST_GATE = 12.0  # a first-round portal stands this far past its row's gate
PORTAL_SEED = 7000  # of a first-round portal's own random source, plus the stage

GATE_TRACK = "#3A2466"
GATE_TRACK_ALT = "#452B78"
GATE_EDGE = "#E06AA8"
GATE_GROUND = "#1C0F33"
GATE_TOWER = "#7A4FD0"
GATE_TOWER_TOP = "#FF8AD0"
GATE_VEIL = "#C07CFF77"  # the see-through film inside a portal


def has_portal(n):
    """Stages 4, 7, 10, ... carry a portal; the others run in one world."""
    return n >= FIRST_STAGE and (n - FIRST_STAGE) % 3 == 0


def extra_pattern(n):
    return ["portal"] if has_portal(n) else []


def _mix(a, b, t):
    pa = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    pb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join("%02X" % round(x + (y - x) * t) for x, y in zip(pa, pb))


def theme_colours(theme):
    """Ground, building and building-roof colours of a theme: the ground is
    the sky's ground colour darkened, the buildings lean toward its edge."""
    _, sky, track, _, edge, _ = theme
    return {"Ground": _mix(sky[2], "#000000", 0.45), "Building": _mix(edge, track, 0.35),
            "BuildingTop": _mix(edge, "#FFFFFF", 0.25)}


def _mat(colour, shader="Standard", floats=None):
    doc = {"shader": shader, "colors": {"_Color": colour}}
    if floats:
        doc["floats"] = floats
    return doc


def write_assets(h, themes):
    """Materials of each theme's and of the other world's look, the portal
    templates and the scene's skyline materials. `h` holds make_stage's
    node, comp, mesh, write and level_box."""
    write = h["write"]
    for theme in themes:
        base = "StageConfig/Themes/%s/" % theme[0]
        for part, colour in theme_colours(theme).items():
            write(base + part + ".json", _mat(colour))
    for part, colour in (("Track", GATE_TRACK), ("TrackAlt", GATE_TRACK_ALT), ("TrackEdge", GATE_EDGE),
                         ("Ground", GATE_GROUND), ("Tower", GATE_TOWER), ("TowerTop", GATE_TOWER_TOP),
                         ("Veil", GATE_VEIL)):
        write("Materials/Gate/%s.json" % part, _mat(colour))
    # The mist over the ground of each world (see the battle manager's
    # ground fog transition); translucent, so the ground shows through.
    write("Materials/GroundFog_Origin.json", _mat("#A7C2DB55", "GroundFog", {"_IntersectionThresholdMax": 1.0}))
    write("Materials/GroundFog_Gate.json", _mat("#A490C866", "GroundFog", {"_IntersectionThresholdMax": 2.5}))
    write("Materials/GroundFog.json", _mat("#A7C2DB55", "GroundFog", {"_IntersectionThresholdMax": 1.0}))
    write("Materials/Skyline_Origin.json", _mat("#8FA3BC"))
    write("Materials/Skyline_Gate.json", _mat("#6A3FB0"))
    _portal_templates(h)


def _portal_templates(h):
    node, comp, mesh = h["node"], h["comp"], h["mesh"]
    flags = {"isPlayerCanAttackThis": False, "isThisAttacksMeWhenMyLevelIsLow": False,
             "isThisPushesMeWhenMyLevelIsLow": False, "isCanGetExp": False}
    # The entry portal: an upright ring one lane wide with its level over it,
    # hidden until it is close ahead.
    ring = node("Model", children=[
        mesh("Ring", "Torus", "Portal", (0, 1.6, 0), (1.5, 1.5, 0.6), (90, 0, 0)),
        mesh("Veil", "Cylinder", "Gate/Veil", (0, 1.6, 0), (2.2, 0.04, 2.2), (90, 0, 0)),
        mesh("Base", "Cube", "Gate/TrackEdge", (0, 0.05, 0), (2.6, 0.1, 0.6))])
    h["write"]("Prefabs/Tracks/Portal.json", node("Portal", layer="Enemy", comps=[
        comp("engine::BoxCollider", isTrigger=True, center=[0, 1.5, 0], size=[2.4, 3, 1]),
        comp("Kestrun::Enemy"),
        comp("Kestrun::EnemyInitializer", initialLevel=10, unitType="E_PORTAL", model={"ref": "Model"}, **flags),
        comp("Kestrun::AI_Portal")], children=[ring, h["level_box"](3.9)]))
    # The exit portal spans the whole track: nobody runs past the other world.
    arch = node("Model", children=[
        mesh("PostL", "Cylinder", "Gate/TowerTop", (-4.4, 2.5, 0), (0.5, 2.5, 0.5)),
        mesh("PostR", "Cylinder", "Gate/TowerTop", (4.4, 2.5, 0), (0.5, 2.5, 0.5)),
        mesh("Lintel", "Cube", "Portal", (0, 5.2, 0), (9.4, 0.6, 0.6)),
        mesh("Veil", "Cube", "Gate/Veil", (0, 2.5, 0), (8.4, 5.0, 0.05))])
    h["write"]("Prefabs/Tracks/Portal_Out.json", node("Portal_Out", layer="Enemy", comps=[
        comp("engine::BoxCollider", isTrigger=True, center=[0, 1.5, 0], size=[8.4, 3, 1]),
        comp("Kestrun::Enemy"),
        comp("Kestrun::EnemyInitializer", initialLevel=1, unitType="E_PORTAL_OUT", isAlwaysPlayerWinThis=True,
             model={"ref": "Model"}, **flags),
        comp("Kestrun::AI_Portal_Out")], children=[arch]))


def battle_manager_fields():
    """The game scene's references of the battle manager to the look of the
    two worlds."""
    return {"fogFX_Camera": {"ref": "CameraRig/Main Camera", "component": "engine::CameraFogEffect"},
            "fogMat_Ground": {"asset": "Materials/GroundFog"},
            "ref_groundMat_Origin": {"asset": "Materials/GroundFog_Origin"},
            "ref_groundMat_Gate": {"asset": "Materials/GroundFog_Gate"},
            "building_Origin": {"ref": "CameraRig/Skyline/Origin"},
            "building_Gate": {"ref": "CameraRig/Skyline/Gate"}}


def skyline(h):
    """A far row of buildings riding with the camera rig for each world (the
    other world's flattened away until its transition raises it), and the
    ground mist under the track."""
    node, mesh = h["node"], h["mesh"]

    def row(name, mat, scale_y, seed):
        blocks = []
        for i in range(14):
            w = 9 + (i * 7 + seed) % 6
            tall = 18 + ((i * 13 + seed) % 5) * 9
            x = -130 + i * 20
            blocks.append(mesh("Block_%02d" % i, "Cube", mat, (x, tall / 2 - 6, 0), (w, tall, 8)))
        return node(name, [0, 0, 210], None, [1, scale_y, 1], children=blocks)

    return node("Skyline", children=[row("Origin", "Skyline_Origin", 1, 3), row("Gate", "Skyline_Gate", 0.0001, 5),
                                      mesh("GroundMist", "Cube", "GroundFog", (0, -2.2, 120), (240, 0.05, 420))])


# ------------------------------------------------------------- the stretches


def _box(h, name, asset, pos, scale):
    return h["node"](name, list(pos), [0, 0, 0], list(scale),
                     [h["comp"]("engine::MeshFilter", primitive="Cube"),
                      h["comp"]("engine::MeshRenderer", materials=[{"asset": asset}])])


def origin_world(h, n, theme, track_end):
    """The normal world's ground and buildings in the stage's theme."""
    base = "StageConfig/Themes/%s/" % theme[0]
    out = [_box(h, "Ground", base + "Ground", (0, -3.0, track_end / 2 - 20), (160, 0.4, track_end + 120))]
    for k, z in enumerate(range(30, int(track_end), 70)):
        for side in (-1, 1):
            tall = 6 + ((k * 5 + n * 3 + (side > 0)) % 5) * 3
            x = side * (22 + (k * 11 + n) % 9)
            zz = z + (25 if side > 0 else 0)
            out.append(_box(h, "Building_%d_%d" % (k, side), base + "Building", (x, tall / 2 - 3, zz),
                            (6, tall, 6)))
            out.append(_box(h, "Roof_%d_%d" % (k, side), base + "BuildingTop", (x, tall - 3 + 0.3, zz),
                            (6.4, 0.6, 6.4)))
    return out


def _gate_world(h, start_z, end_z):
    """The other world's track, ground and towers from start_z to end_z."""
    out = [_box(h, "Ground", "Materials/Gate/Ground", (OFFSET_X, -3.0, (start_z + end_z) / 2),
                (160, 0.4, end_z - start_z + 200))]
    seg, z, i = 20.0, start_z, 0
    while z < end_z:
        mat = "Materials/Gate/" + ("Track" if i % 2 == 0 else "TrackAlt")
        out.append(_box(h, "Segment_%02d" % i, mat, (OFFSET_X, -0.25, z + seg / 2), (8, 0.5, seg)))
        for side, x in (("L", -4.2), ("R", 4.2)):
            out.append(_box(h, "Edge_%02d_%s" % (i, side), "Materials/Gate/TrackEdge",
                            (OFFSET_X + x, 0, z + seg / 2), (0.4, 0.6, seg)))
        z += seg
        i += 1
    for k, tz in enumerate(range(int(start_z), int(end_z) + 60, 30)):
        for side in (-1, 1):
            tall = 10 + ((k * 7 + (side > 0) * 3) % 4) * 5
            x = OFFSET_X + side * (12 + (k * 5) % 7)
            out.append(_box(h, "Tower_%d_%d" % (k, side), "Materials/Gate/Tower", (x, tall / 2 - 3, tz),
                            (2.5, tall, 2.5)))
            out.append(_box(h, "TowerTop_%d_%d" % (k, side), "Materials/Gate/TowerTop", (x, tall - 2.5, tz),
                            (3.2, 1.0, 3.2)))
    return out


def _unit(name, template, x, z, level, extra=()):
    return {"name": name, "template": template, "transform": {"position": [x, 0, z]},
            "components": [{"type": "Kestrun::EnemyInitializer", "fields": {"initialLevel": int(level)}}]
            + list(extra)}


def _snake(name, x, z, count, shape="STRAIGHT"):
    dup = {"type": "Kestrun::EnemyDuplicator",
           "fields": {"count": count, "lineShape": shape, "lineCurve_Amplitude": 1.2,
                      "lineCurve_WaveLength": 1.0, "_basicInterval": 2.5}}
    return _unit(name, "Prefabs/Units/EnemyUnit", x, z, 1, [dup])


def _diamonds(name, x, z, count, shape="STRAIGHT"):
    return {"name": name, "template": "Prefabs/Items/Diamond", "transform": {"position": [x, 0, z]},
            "components": [{"type": "Kestrun::ItemDuplicator",
                            "fields": {"count": count, "lineShape": shape, "_basicInterval": 3.5}}]}


def portal_section(layout, z):
    """The entry portal at z and the other world's stretch beside the track;
    at most one per stage, and never where the stretch would reach the boss.
    The normal track goes on under the stretch (the stage's expected level
    follows the route that stays). The other world's rows are set against
    the level a player brings to the portal: half its snake lifts a player at
    the portal's level to the first enemy to take, and each enemy to take there
    doubles the level, so the crossing pays more than the rows it skips
    (payoff() says by how much)."""
    boss_z = layout.d["length"] - 60
    # It comes in the pattern's second round, once the player has grown;
    # where that round would bring it too near the boss, it comes in the
    # first, past the row it stands for.
    early = layout.row < len(layout.d["pattern"])
    if early and not getattr(layout, "portal", None) and not _second_round_fits(layout, boss_z):
        return _past_gate(layout, z)
    if early or getattr(layout, "portal", None) or z + STRETCH + 60 > boss_z - 50:
        return layout.gate(z)
    _open(layout, z, layout.rng)
    return CLEAR_AFTER


def _open(layout, z, rng, lane=None, share=PORTAL_SHARE):
    """The entry portal at z in `lane` (one drawn from rng without), asking
    `share` of the expected level, the other world's rows and its exit
    portal."""
    if lane is None:
        lane = rng.choice(LANES)
    # Within reach of a player who took half of what the rows offered: one
    # who dodged more than that stays in the normal world.
    level = max(PORTAL_LEVEL, int(layout.level * share))
    layout.enemies.append(_unit("Row%02d_Portal" % layout.row, "Prefabs/Tracks/Portal", lane, z, level))
    x0 = OFFSET_X
    layout.enemies.append(_snake("Row%02d_GateSnake" % layout.row, x0 + rng.choice(LANES), z + 25, GATE_SNAKE,
                                 rng.choice(["S_LEFT", "S_RIGHT"])))
    # Half the snake is enough: its swing can carry the rest past the edge.
    reach = level + GATE_SNAKE // 2
    for k, dz in enumerate((75, 110, 145)):
        lanes = list(LANES)
        rng.shuffle(lanes)
        layout.enemies.append(_unit("Row%02d_GateTake%d" % (layout.row, k), "Prefabs/Units/EnemyUnit",
                                    x0 + lanes[0], z + dz, reach))
        layout.enemies.append(_unit("Row%02d_GateDodge%d" % (layout.row, k), "Prefabs/Units/EnemyUnit",
                                    x0 + lanes[1], z + dz, reach * 3 + 5))
        layout.items.append(_diamonds("Dia_Gate_%d" % k, x0 + lanes[2], z + dz - 12, 6))
        reach *= 2
    exit_name = "Row%02d_PortalOut" % layout.row
    layout.enemies.append({"name": exit_name, "template": "Prefabs/Tracks/Portal_Out",
                           "transform": {"position": [x0, 0, z + STRETCH]}})
    layout.portal = {"exit": "Enemies/" + exit_name, "start": z - 30, "end": z + STRETCH + 30,
                     "z": z, "level_in": layout.level, "level_out": reach}


def _second_round_fits(layout, boss_z):
    """Whether the stage gets its portal in the pattern's second round: a
    trial build of a fresh copy that keeps the first round's portal row a
    gate."""
    if getattr(layout, "trial", False):
        return True
    trial = type(layout)(layout.n, layout.h)
    trial.trial = True
    trial.build(boss_z)
    return bool(getattr(trial, "portal", None))


def _past_gate(layout, z):
    """The row's gate as the stage had it, and the entry portal in its lane
    to take PAST_GATE further on. The portal draws from its own random
    source, so the normal track's rows and the level the stage expects stay
    as they were without it."""
    span = layout.gate(z)
    take_x = next(e["transform"]["position"][0] for e in layout.enemies
                  if e["name"] == "Row%02d_Take" % layout.row)
    _open(layout, z + PAST_GATE, random.Random(PORTAL_SEED + layout.n), take_x, EARLY_PORTAL_SHARE)
    return span


def payoff(layout):
    """(level back on the normal track after staying, after crossing at the
    portal's level) for a player following the stage's expected route; None
    without a portal. The stay level is the expected level at the first row
    past the return point."""
    p = getattr(layout, "portal", None)
    if not p:
        return None
    back = p["z"] + STRETCH + RETURN_PAST
    stay = next((lv for z, lv in layout.history if z >= back), layout.level)
    return stay, p["level_out"]


def sections(layout):
    return {"portal": lambda z: portal_section(layout, z)}


def gate_world(h, layout):
    """The children of the wave's Backgrounds/Gate: the other world's stretch
    when the stage has a portal."""
    p = getattr(layout, "portal", None)
    if not p:
        return None
    stay, cross = payoff(layout)
    if cross < stay:
        raise SystemExit("Wave_%d: crossing gives level %d, staying %d" % (layout.n, cross, stay))
    print("Wave_%d: back on the track at level %d after crossing vs %d after staying" % (layout.n, cross, stay))
    return _gate_world(h, p["start"], p["end"])


def wave_fields(layout):
    """The wave's portalObj: the exit portal, past which the player returns."""
    p = getattr(layout, "portal", None)
    return {"_portalObj": {"ref": p["exit"], "component": "Kestrun::Enemy"}} if p else {}


def fog_fields(theme, gate_fog):
    """The fog colours of a wave in `theme` and of the other world."""
    return {"ref_camFog_Origin_A": theme[5][0], "ref_camFog_Origin_B": theme[5][1],
            "ref_camFog_Gate_A": gate_fog[0], "ref_camFog_Gate_B": gate_fog[1]}
