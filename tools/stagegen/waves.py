"""The designed stages Wave_2 .. Wave_20, from a compact description each.

A stage is a run of sections along the track (a snake of weak enemies built
by a duplicator, a gate of one enemy to take beside stronger ones to dodge, a
ladder whose levels rise by 10, a strong enemy sliding on a rail beside one to
take), diamond rows between them, the boss and the shared ending. The
generator follows the level a player reaches by taking the best enemy it can
beat in every row, so the boss and the dodge enemies are set against that.
Wave_1 is the hand-made first stage and is written by make_stage.py.

Called from make_stage.py with its template helpers."""
import math
import random

import traversal
import dimension

FIRST = 2
LAST = 20
LANES = [-2.5, 0.0, 2.5]
RUN_SPEED = 25.0

# Looks of the worlds the stages pass through: sky (top, horizon, ground),
# track, alternate track, edge, fog pair of the normal world and of the gate.
THEMES = [
    ("Meadow", ("#3E8EEA", "#D9F1FF", "#A7C2DB"), "#E9E4DA", "#D8D2C4", "#5D6F8A", ("#88E5FF", "#A7C2DB")),
    ("Dusk", ("#3A2A6E", "#FFB07A", "#C98A8A"), "#F1D9C6", "#E2C3AE", "#7A4A6A", ("#FFB07A", "#C98A8A")),
    ("Glacier", ("#1F6FB0", "#E8FBFF", "#BFE3F0"), "#F4FBFF", "#DCEFF7", "#4F8FB5", ("#CFF4FF", "#BFE3F0")),
    ("Desert", ("#4AA3E0", "#FFE7B0", "#E6C48A"), "#F2DDB0", "#E4C890", "#A8703C", ("#FFE1A0", "#E6C48A")),
    ("Night", ("#0C1330", "#3C4C8C", "#2A3060"), "#B8C0D8", "#A0A8C4", "#2E3A66", ("#3C4C8C", "#2A3060")),
]
GATE_FOG = ("#E06AA8", "#A490C8")

# Per stage: snake shapes in use, gate spacing, dodge enemies per gate,
# whether rails appear, rail cycle time, and how close to the expected level
# the boss stands. Values move from easy to hard across the twenty.


def difficulty(n):
    return (n - FIRST) / float(LAST - FIRST)


def description(n):
    t = difficulty(n)
    shapes = ["STRAIGHT", "S_LEFT", "S_RIGHT"]
    if n >= 6:
        shapes += ["S_LEFT_SIN", "S_RIGHT_SIN"]
    pattern = ["snake", "gate", "gate", "ladder"]
    if n >= 3:
        pattern.append("rail")
    if n >= 8:
        pattern.append("gate")
    if n >= 12:
        pattern.append("rail")
    pattern += traversal.pattern(n)
    pattern += dimension.extra_pattern(n)
    return {
        "length": 1040.0 + 16.0 * (n - FIRST),
        "gap": 30.0 - 8.0 * t,
        "shapes": shapes,
        "pattern": pattern,
        "dodge_per_gate": 1 if t < 0.35 else 2,
        "take_share": 0.12 - 0.04 * t,
        "rail_cycle": 2.6 - 1.2 * t,
        "boss_share": 0.55 + 0.35 * t,
        "theme": THEMES[(n - 1) % len(THEMES)],
    }


def theme_assets(write):
    """The sky and track materials of each theme."""
    for name, sky, track, alt, edge, _ in THEMES:
        base = "StageConfig/Themes/%s/" % name
        write(base + "Sky.json", {"shader": "Skybox/Gradient",
                                  "colors": {"_SkyColor": sky[0], "_HorizonColor": sky[1], "_GroundColor": sky[2]},
                                  "floats": {"_Exponent1": 0.7, "_Exponent2": 1.1}})
        for part, colour in (("Track", track), ("TrackAlt", alt), ("TrackEdge", edge)):
            write(base + part + ".json", {"shader": "Standard", "colors": {"_Color": colour}})


def box(h, name, asset, pos, scale):
    return h["node"](name, list(pos), [0, 0, 0], list(scale),
                     [h["comp"]("engine::MeshFilter", primitive="Cube"),
                      h["comp"]("engine::MeshRenderer", materials=[{"asset": asset}])])


def initializer(level):
    return {"type": "Kestrun::EnemyInitializer", "fields": {"initialLevel": int(level)}}


def unit(name, template, x, z, level, extra=()):
    return {"name": name, "template": template, "transform": {"position": [x, 0, z]},
            "components": [initializer(level)] + list(extra)}


class Layout:
    """The nodes of one stage and the level a player following the best
    beatable enemy of every row has reached."""

    def __init__(self, n, h):
        self.n, self.h = n, h
        self.d = description(n)
        self.rng = random.Random(1000 + n)
        self.level = 1
        self.enemies, self.items, self.rails = [], [], []
        self.row = 0
        self.history = []  # (z, expected level) at the start of every row

    def take_level(self):
        return max(1, int(self.level * self.d["take_share"]))

    def take_template(self):
        # Past a hundred, some enemies to take let the player transcend.
        return "Prefabs/Units/LastEnemy" if self.level >= 100 and self.row % 4 == 0 else "Prefabs/Units/EnemyUnit"

    def strong_level(self):
        return self.level * 2 + 5

    def snake(self, z):
        shape = self.d["shapes"][self.row % len(self.d["shapes"])]
        count = 5 + self.rng.randrange(4)
        x = {"S_LEFT": 2.0, "S_RIGHT": -2.0}.get(shape, self.rng.choice(LANES) if shape == "STRAIGHT" else 0.0)
        amp = 1.0 if shape in ("S_LEFT", "S_RIGHT") else (1.4 if "SIN" in shape else 1.0)
        dup = {"type": "Kestrun::EnemyDuplicator",
               "fields": {"count": count, "lineShape": shape, "lineCurve_Amplitude": amp,
                          "lineCurve_WaveLength": 1.0 if count <= 7 else 1.2, "_basicInterval": 2.5}}
        self.enemies.append(unit("Row%02d_Snake" % self.row, "Prefabs/Units/EnemyUnit", x, z, 1, [dup]))
        self.level += count  # every member is a level-1 enemy
        return 2.5 * count

    def gate(self, z):
        take = self.take_level()
        lanes = list(range(3))
        self.rng.shuffle(lanes)
        self.enemies.append(unit("Row%02d_Take" % self.row, self.take_template(), LANES[lanes[0]], z, take))
        for k in range(self.d["dodge_per_gate"]):
            self.enemies.append(unit("Row%02d_Dodge%d" % (self.row, k), "Prefabs/Units/EnemyUnit",
                                     LANES[lanes[k + 1]], z, self.strong_level() + 3 * k))
        self.level += take
        return 0.0

    def ladder(self, z):
        # A head of level 5, then 10, 20, 30, ... as long as the player keeps up.
        level = self.level + 5
        count = 1
        while count < 4 and level >= 10 * count:
            level += 10 * count
            count += 1
        if count < 3:
            return self.gate(z)
        dup = {"type": "Kestrun::EnemyDuplicator",
               "fields": {"count": count, "isEndGame": True, "lineShape": "STRAIGHT", "_basicInterval": 3.0}}
        x = self.rng.choice(LANES)
        self.enemies.append(unit("Row%02d_Ladder" % self.row, "Prefabs/Units/EnemyUnit_EndGame", x, z, 5, [dup]))
        self.level = level
        return 3.0 * count

    def rail(self, z):
        h = self.h
        take = self.take_level()
        side = 1 if self.row % 2 else -1
        strong = unit("Slider", "Prefabs/Units/EnemyUnit", 0, 0, self.strong_level())
        strong["transform"] = {"position": [0, 0, 0]}
        name = "Row%02d_Rail" % self.row
        path = "Rails/" + name + "/"  # references are read from the wave's root
        self.rails.append(h["node"](name, [0, 0, z], comps=[h["comp"](
            "Kestrun::E_MovingObjectLine", movingEnemyObject={"ref": path + "Slider", "component": "Kestrun::Enemy"},
            greyLine={"ref": path + "GreyLine"}, objectLength=1.4, moveRange=3.0, cycleTime=round(self.d["rail_cycle"], 2),
            startPosRate=round(self.rng.random(), 2), moveStartDir="RIGHT" if side > 0 else "LEFT")],
            children=[box(h, "GreyLine", "Materials/Dead", (0, 0.03, 0), (1, 0.06, 0.5)), strong]))
        self.enemies.append(unit("Row%02d_Take" % self.row, self.take_template(), 3.3 * side, z, take))
        self.level += take
        return 0.0

    def diamonds(self, z, length):
        shapes = ["STRAIGHT", "S_LEFT_SIN", "S_RIGHT_SIN", "JUMP"]
        shape = shapes[self.row % len(shapes)]
        count = max(3, min(8, int(length / 3.5)))
        fields = {"count": count, "lineShape": shape, "_basicInterval": 3.5}
        if shape == "JUMP":
            fields.update(lineCurve_Amplitude=0.15, lineCurve_WaveLength=count / 12.0)
        x = self.rng.choice(LANES) if shape in ("STRAIGHT", "JUMP") else 0.0
        self.items.append({"name": "Dia_%02d" % self.row, "template": "Prefabs/Items/Diamond",
                           "transform": {"position": [x, 0, z]},
                           "components": [{"type": "Kestrun::ItemDuplicator", "fields": fields}]})

    def build(self, boss_z):
        z = 40.0
        sections = {"snake": self.snake, "gate": self.gate, "ladder": self.ladder, "rail": self.rail}
        sections.update(traversal.sections(self))
        sections.update(dimension.sections(self))
        while z < boss_z - 50:
            self.history.append((z, self.level))
            kind = self.d["pattern"][self.row % len(self.d["pattern"])]
            span = sections[kind](z)
            gap = self.d["gap"] + (self.row % 3) * 4
            if self.row % 2 == 1 and gap > 18:
                self.diamonds(z + span + 6, gap - 12)
            z += span + gap
            self.row += 1


def track(h, theme, track_end):
    base = "StageConfig/Themes/%s/" % theme[0]
    nodes, seg, z, i = [], 20.0, -20.0, 0
    while z < track_end:
        nodes.append(box(h, "Segment_%02d" % i, base + ("Track" if i % 2 == 0 else "TrackAlt"),
                         (0, -0.25, z + seg / 2), (8, 0.5, seg)))
        nodes.append(box(h, "Edge_%02d_L" % i, base + "TrackEdge", (-4.2, 0, z + seg / 2), (0.4, 0.6, seg)))
        nodes.append(box(h, "Edge_%02d_R" % i, base + "TrackEdge", (4.2, 0, z + seg / 2), (0.4, 0.6, seg)))
        z += seg
        i += 1
    return nodes


def scenery(h, n, track_end):
    trees = h["load"]("Prefabs/Showcase/Tree.json")
    out = []
    for k in range(0, int(track_end), 40):
        for side in (-1, 1):
            x = side * (9 + ((k + 13 * n) * 7 % 6))
            out.append(dict(trees, name="Tree_%d_%d" % (k, side),
                            transform={"position": [x, 0, k + (10 if side > 0 else 0)]}))
    return out


def wave(n, h, boss_floor):
    node, comp = h["node"], h["comp"]
    layout = Layout(n, h)
    d = layout.d
    boss_z = d["length"] - 60
    ending, track_end = h["end_game"](boss_z + 25)
    layout.build(boss_z)
    # Each boss stands above the one before, always within reach.
    boss_level = min(layout.level, max(boss_floor, int(layout.level * d["boss_share"])))
    theme = d["theme"]
    children = [
        node("Backgrounds", children=[node("Origin", children=scenery(h, n, track_end) + dimension.origin_world(h, n, theme, track_end)), node("Gate", active=False, children=dimension.gate_world(h, layout))]),
        node("Track", children=track(h, theme, track_end)),
        node("Enemies", children=layout.enemies),
        node("Rails", children=layout.rails),
        node("Items", children=layout.items),
        {"name": "Boss", "template": "Prefabs/Units/Boss", "transform": {"position": [0, 0, boss_z]},
         "components": [{"type": "Kestrun::BossEnemy", "fields": {"initialLevel": boss_level, "level": boss_level}}]},
    ] + ending
    traversal.finish(layout, children)
    name = "Wave_%d" % n
    h["write"]("Prefabs/EnemyWave/%s.json" % name, node(name, comps=[comp(
        "Kestrun::WaveInfo", bg_Origin={"ref": "Backgrounds/Origin"}, bg_Gate={"ref": "Backgrounds/Gate"},
        ref_skyBoxMat_Origin={"asset": "StageConfig/Themes/%s/Sky" % theme[0]},
        ref_skyBoxMat_Gate={"asset": "Materials/Sky_Gate"},
        ref_camFog_Origin_A=theme[5][0], ref_camFog_Origin_B=theme[5][1],
        ref_camFog_Gate_A=GATE_FOG[0], ref_camFog_Gate_B=GATE_FOG[1],
        _bossEnemy={"ref": "Boss", "component": "Kestrun::BossEnemy"}, **dimension.wave_fields(layout))], children=children))
    return layout.level, boss_level, boss_z / RUN_SPEED


def write_waves(**helpers):
    """Writes the theme materials and Wave_2 .. Wave_20; `helpers` are
    make_stage's node, comp, write, load and end_game."""
    theme_assets(helpers["write"])
    boss = 0
    for n in range(FIRST, LAST + 1):
        level, boss, seconds = wave(n, helpers, boss + 5)
        print("Wave_%d: level at the boss %d vs boss %d, %.0f s to the boss" % (n, level, boss, seconds))
