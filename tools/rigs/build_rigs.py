#!/usr/bin/env python3
"""Builds the character skins, weapons and colour assets from the compact
descriptions beside this script (skins.json, weapons.json, colors.json,
palette.json). Every skin shares one rig of primitive body parts; its outfit
pieces come from the kits below, so a new skin is a few lines of skins.json.

    python3 tools/rigs/build_rigs.py          # write every asset under assets/
    python3 tools/rigs/build_rigs.py --check  # exit 1 when a written asset is stale
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))
MAT = "Materials/Character/"


def load(name):
    with open(os.path.join(HERE, name), encoding="utf-8") as f:
        data = json.load(f)
    data.pop("_doc", None)
    return data


def node(name, pos=(0, 0, 0), rot=(0, 0, 0), scale=None, prim=None, mat=None, comps=None, children=None,
         active=None):
    n = {"name": name}
    if active is not None:
        n["active"] = active
    t = {"position": list(pos), "rotation": list(rot)}
    if scale is not None:
        t["scale"] = list(scale)
    n["transform"] = t
    c = list(comps or [])
    if prim:
        c = [{"type": "engine::MeshFilter", "fields": {"primitive": prim}},
             {"type": "engine::MeshRenderer", "fields": {"materials": [{"asset": mat}]}}] + c
    if c:
        n["components"] = c
    if children:
        n["children"] = children
    return n


def mirror(pos, rot):
    return [-pos[0], pos[1], pos[2]], [rot[0], -rot[1], -rot[2]]


# Outfit kits: bone -> [(primitive, position, scale, rotation)], in the bone's space.
# "L"/"R" bones are mirrored pairs: give the left one, the right is made from it.
KITS = {
    "headband": {"Head": [("Cylinder", (0, 0.07, 0), (0.53, 0.045, 0.53), (0, 0, 0))]},
    "hatband": {"Head": [("Cylinder", (0, 0.19, 0), (0.62, 0.05, 0.62), (0, 0, 0))]},
    "helmet": {"Head": [("Sphere", (0, 0.13, -0.05), (0.58, 0.46, 0.56), (0, 0, 0)),
                        ("Cylinder", (0, 0.1, -0.03), (0.6, 0.03, 0.6), (-10, 0, 0))]},
    "knighthelm": {"Head": [("Sphere", (0, 0.02, 0), (0.62, 0.64, 0.62), (0, 0, 0)),
                            ("Cube", (0, 0.28, 0), (0.06, 0.14, 0.5), (0, 0, 0))]},
    "spacehelm": {"Head": [("Sphere", (0, 0.02, 0), (0.7, 0.7, 0.7), (0, 0, 0))]},
    "visor": {"Head": [("Cube", (0, 0.03, 0.27), (0.44, 0.16, 0.1), (0, 0, 0))]},
    "kabuto": {"Head": [("Sphere", (0, 0.13, -0.04), (0.58, 0.44, 0.56), (0, 0, 0)),
                        ("Cylinder", (0, -0.04, -0.05), (0.72, 0.03, 0.62), (12, 0, 0))]},
    "crest": {"Head": [("Cube", (0.09, 0.3, 0.24), (0.05, 0.3, 0.04), (0, 0, -25)),
                       ("Cube", (-0.09, 0.3, 0.24), (0.05, 0.3, 0.04), (0, 0, 25))]},
    "hood": {"Head": [("Sphere", (0, 0.08, -0.09), (0.62, 0.62, 0.6), (0, 0, 0))]},
    "mask": {"Head": [("Cube", (0, -0.08, 0.16), (0.44, 0.13, 0.2), (0, 0, 0))]},
    "eyepatch": {"Head": [("Cube", (0.09, 0.03, 0.235), (0.1, 0.08, 0.03), (0, 0, 0)),
                          ("Cube", (0, 0.07, 0.2), (0.5, 0.02, 0.12), (0, 0, 20))]},
    "piratehat": {"Head": [("Cylinder", (0, 0.2, 0), (0.8, 0.04, 0.62), (0, 0, 0)),
                           ("Cube", (0, 0.3, 0), (0.48, 0.2, 0.34), (0, 0, 0))]},
    "wizardhat": {"Head": [("Cylinder", (0, 0.17, 0), (0.85, 0.03, 0.85), (0, 0, 0)),
                           ("Cone", (0, 0.52, -0.04), (0.46, 0.7, 0.46), (-8, 0, 0))]},
    "hatgem": {"Head": [("Diamond", (0, 0.26, 0.24), (0.12, 0.14, 0.12), (0, 0, 0))]},
    "crown": {"Head": [("Cylinder", (0, 0.27, 0), (0.38, 0.08, 0.38), (0, 0, 0)),
                       ("Cone", (0, 0.4, 0.15), (0.08, 0.14, 0.08), (0, 0, 0)),
                       ("Cone", (0.14, 0.4, -0.07), (0.08, 0.14, 0.08), (0, 0, 0)),
                       ("Cone", (-0.14, 0.4, -0.07), (0.08, 0.14, 0.08), (0, 0, 0))]},
    "crowngems": {"Head": [("Diamond", (0, 0.28, 0.19), (0.08, 0.08, 0.08), (90, 0, 0)),
                           ("Diamond", (0.15, 0.28, 0.12), (0.06, 0.06, 0.06), (90, 0, 0)),
                           ("Diamond", (-0.15, 0.28, 0.12), (0.06, 0.06, 0.06), (90, 0, 0))]},
    "horns": {"Head": [("Cone", (0.27, 0.17, 0), (0.09, 0.28, 0.09), (0, 0, -55)),
                       ("Cone", (-0.27, 0.17, 0), (0.09, 0.28, 0.09), (0, 0, 55))]},
    "antenna": {"Head": [("Cylinder", (0, 0.34, 0), (0.03, 0.1, 0.03), (0, 0, 0)),
                         ("Sphere", (0, 0.46, 0), (0.09, 0.09, 0.09), (0, 0, 0))]},
    "halo": {"Head": [("Torus", (0, 0.48, 0), (0.34, 0.34, 0.34), (0, 0, 0))]},
    "pauldronsL": {"ShoulderL": [("Sphere", (0, 0.02, 0), (0.3, 0.22, 0.3), (0, 0, 0))]},
    "bigpauldronsL": {"ShoulderL": [("Sphere", (-0.02, 0.04, 0), (0.42, 0.3, 0.42), (0, 0, 0)),
                                    ("Cone", (-0.08, 0.2, 0), (0.08, 0.16, 0.08), (0, 0, 20))]},
    "boxpauldronsL": {"ShoulderL": [("Cube", (-0.06, -0.04, 0), (0.14, 0.3, 0.32), (0, 0, -15))]},
    "gauntletsL": {"HandL": [("Cylinder", (0, 0.12, 0), (0.21, 0.1, 0.21), (0, 0, 0))]},
    "greavesL": {"LegL": [("Cylinder", (0, -0.66, 0), (0.29, 0.16, 0.29), (0, 0, 0))]},
    "chestplate": {"Chest": [("Cube", (0, 0.06, 0.2), (0.52, 0.5, 0.07), (0, 0, 0)),
                             ("Cube", (0, 0.06, -0.2), (0.52, 0.5, 0.07), (0, 0, 0))]},
    "belt": {"Chest": [("Cylinder", (0, -0.3, 0), (0.64, 0.06, 0.46), (0, 0, 0)),
                       ("Cube", (0, -0.3, 0.23), (0.12, 0.1, 0.03), (0, 0, 0))]},
    "sash": {"Chest": [("Cube", (0, 0.0, 0.2), (0.1, 0.85, 0.04), (0, 0, 38)),
                       ("Cube", (0, 0.0, -0.2), (0.1, 0.85, 0.04), (0, 0, -38))]},
    "cape": {"Chest": [("Cube", (0, -0.12, -0.25), (0.62, 1.05, 0.04), (12, 0, 0))]},
    "scarf": {"Chest": [("Cylinder", (0, 0.42, 0), (0.42, 0.07, 0.38), (0, 0, 0)),
                        ("Cube", (0.12, 0.28, -0.24), (0.1, 0.35, 0.03), (15, 0, 10))]},
    "backpack": {"Chest": [("Cube", (0, 0.08, -0.3), (0.44, 0.52, 0.2), (0, 0, 0)),
                           ("Cylinder", (0.14, 0.1, -0.42), (0.12, 0.22, 0.12), (0, 0, 0))]},
    "wings": {"Chest": [("Cube", (0.42, 0.25, -0.3), (0.75, 0.5, 0.03), (0, 25, 22)),
                        ("Cube", (-0.42, 0.25, -0.3), (0.75, 0.5, 0.03), (0, -25, -22))]},
    "beads": {"Chest": [("Torus", (0, 0.3, 0.04), (0.5, 0.5, 0.5), (25, 0, 0))]},
}
for pair in ("pauldrons", "bigpauldrons", "boxpauldrons", "gauntlets", "greaves"):
    left = KITS.pop(pair + "L")
    (bone, parts), = left.items()
    right = []
    for prim, pos, scale, rot in parts:
        p, r = mirror(pos, rot)
        right.append((prim, tuple(p), scale, tuple(r)))
    KITS[pair] = {bone: parts, bone[:-1] + "R": right}

HAIR = {
    "none": [],
    "short": [("Sphere", (0, 0.13, -0.07), (0.54, 0.36, 0.5), (0, 0, 0))],
    "long": [("Sphere", (0, 0.13, -0.07), (0.54, 0.36, 0.5), (0, 0, 0)),
             ("Cube", (0, -0.12, -0.17), (0.46, 0.4, 0.14), (0, 0, 0))],
    "topknot": [("Sphere", (0, 0.13, -0.07), (0.53, 0.34, 0.5), (0, 0, 0)),
                ("Sphere", (0, 0.3, -0.08), (0.16, 0.16, 0.16), (0, 0, 0))],
}

# Rig pose: arms a little forward and out so both weapons read from the front.
SHOULDER_POSE = (-25, 0, 14)
HAND_TO_ANCHOR = (45, 0, 0)


def parse_grades(text, count):
    if text.endswith("+"):
        return list(range(int(text[:-1]), count))
    if "-" in text:
        a, b = text.split("-")
        return list(range(int(a), int(b) + 1))
    return [int(text)]


def build_skin(key, desc):
    count = desc["grades"]
    pieces_by_bone = {}
    piece_paths = []
    grade_lists = [[] for _ in range(count)]
    bone_paths = {"Chest": "Hips/Chest", "Head": "Hips/Head", "ShoulderL": "Hips/ShoulderL",
                  "ShoulderR": "Hips/ShoulderR", "HandL": "Hips/ShoulderL/HandL",
                  "HandR": "Hips/ShoulderR/HandR", "LegL": "Hips/LegL", "LegR": "Hips/LegR"}
    for i, (kit, mat, grades) in enumerate(desc["pieces"]):
        name = "Piece_%02d_%s" % (i, kit)
        for bone, parts in KITS[kit].items():
            shapes = [node("%s_%d" % (name, j), pos, rot, scale, prim, MAT + mat)
                      for j, (prim, pos, scale, rot) in enumerate(parts)]
            piece_name = name + "_" + bone
            pieces_by_bone.setdefault(bone, []).append(
                node(piece_name, comps=[{"type": "Kestrun::Common::CharacterSkinPiece"}], children=shapes,
                     active=False))
            path = bone_paths[bone] + "/" + piece_name
            piece_paths.append(path)
            for g in parse_grades(grades, count):
                grade_lists[g].append(path)

    def bone_children(bone):
        return pieces_by_bone.get(bone, [])

    skin, hair = MAT + desc["skin"], desc["hair"]
    head_parts = [node("HeadMesh", scale=(0.5, 0.5, 0.5), prim="Sphere", mat=skin)]
    head_parts += [node("Hair_%d" % j, pos, rot, scale, prim, MAT + hair[1])
                   for j, (prim, pos, scale, rot) in enumerate(HAIR[hair[0]])]
    if "beard" in desc:
        head_parts.append(node("Beard", (0, -0.15, 0.13), (0, 0, 0), (0.34, 0.3, 0.24), "Sphere", MAT + desc["beard"]))
    head_parts.append(node("EyeL", (-0.085, 0.03, 0.235), (0, 0, 0), (0.07, 0.09, 0.05), "Sphere", MAT + "HairBlack"))
    head_parts.append(node("EyeR", (0.085, 0.03, 0.235), (0, 0, 0), (0.07, 0.09, 0.05), "Sphere", MAT + "HairBlack"))

    def arm(side, sign):
        sp, sr = ((0.4, 0.85, 0), SHOULDER_POSE) if sign > 0 else mirror((0.4, 0.85, 0), SHOULDER_POSE)
        hand = node("Hand" + side, (0, -0.62, 0), children=[
            node("Fist" + side, scale=(0.16, 0.16, 0.16), prim="Sphere", mat=skin),
            node("Weapon%s_Anchor" % side, rot=HAND_TO_ANCHOR)] + bone_children("Hand" + side))
        return node("Shoulder" + side, sp, sr, children=[
            node("Arm" + side, (0, -0.3, 0), scale=(0.18, 0.3, 0.18), prim="Capsule", mat=skin),
            hand] + bone_children("Shoulder" + side))

    def leg(side, x):
        return node("Leg" + side, (x, 0, 0), children=[
            node("Thigh" + side, (0, -0.45, 0), scale=(0.24, 0.45, 0.24), prim="Capsule", mat=MAT + desc["pants"]),
            node("Boot" + side, (0, -0.88, 0.05), scale=(0.26, 0.2, 0.36), prim="Cube", mat=MAT + desc["boots"])]
            + bone_children("Leg" + side))

    # The ragdoll is one body for the whole rig: heavy enough that the death
    # impulses (a few hundred units) make a hop and a tumble, not a launch.
    ragdoll = [{"type": "engine::Rigidbody", "fields": {"mass": 40, "drag": 0.1, "angularDrag": 1.5,
                                                        "isKinematic": True, "useGravity": False}},
               {"type": "engine::CapsuleCollider", "enabled": False,
                "fields": {"center": [0, 0.3, 0], "radius": 0.4, "height": 2.2, "direction": 1}},
               {"type": "Kestrun::Common::RagdollFall", "fields": {
                   "_limbs": [{"ref": "Hips/" + b} for b in ("ShoulderL", "ShoulderR", "LegL", "LegR", "Head")],
                   "_limbFallEuler": [[10, 0, -80], [10, 0, 80], [25, 0, -28], [-15, 0, 28], [20, 0, 12]]}}]
    hips = node("Hips", (0, 1.0, 0), comps=ragdoll, children=[
        node("Chest", children=[node("Torso", (0, 0.55, 0), scale=(0.62, 0.45, 0.42), prim="Capsule",
                                     mat=MAT + "ShirtBase")] + bone_children("Chest")),
        node("Head", (0, 1.25, 0.05), children=head_parts + bone_children("Head")),
        arm("L", -1), arm("R", 1), leg("L", -0.18), leg("R", 0.18)])
    root = node(key, children=[hips])

    renderers = []

    def collect(n, path):
        for c in n.get("components", []):
            if c["type"] == "engine::MeshRenderer":
                renderers.append({"ref": path, "component": "engine::MeshRenderer"})
        for ch in n.get("children", []):
            collect(ch, (path + "/" if path else "") + ch["name"])

    collect(hips, "Hips")
    root["components"] = [{"type": "engine::Animator", "fields": {"controller": {"asset": CONTROLLER}}},
                          {"type": "Kestrun::Common::CharacterSkin", "fields": {
        "_animator": {"ref": "", "component": "engine::Animator"},
        "_bodyRenderer": {"ref": "Hips/Chest/Torso", "component": "engine::MeshRenderer"},
        "_allRenderers": renderers,
        "_handLeftTf": {"ref": "Hips/ShoulderL/HandL"},
        "_handRightTf": {"ref": "Hips/ShoulderR/HandR"},
        "_weaponLAnchor": {"ref": "Hips/ShoulderL/HandL/WeaponL_Anchor"},
        "_weaponRAnchor": {"ref": "Hips/ShoulderR/HandR/WeaponR_Anchor"},
        "_hipsTransform": {"ref": "Hips"},
        "_rootBoneTf": {"ref": "Hips"},
        "_ragdollRigidbodys": [{"ref": "Hips", "component": "engine::Rigidbody"}],
        "_allPieces": [{"ref": p, "component": "Kestrun::Common::CharacterSkinPiece"} for p in piece_paths],
        "_skinGradeInfoList": [{"SkinObjects": [{"ref": p, "component": "Kestrun::Common::CharacterSkinPiece"}
                                                for p in g]} for g in grade_lists],
        "_material_Body": {"asset": MAT + "ShirtBase"},
        "_material_Skin": {"asset": skin}}}]
    return root


def build_weapon(key, desc, side):
    parts = []
    for j, part in enumerate(desc["parts"]):
        prim, mat, pos, scale = part[:4]
        rot = part[4] if len(part) > 4 else [0, 0, 0]
        if side == "L":
            pos, rot = mirror(pos, rot)
        parts.append(node("Part_%d" % j, pos, rot, scale, prim, MAT + mat))
    place = desc.get("place", {})
    fields = {"_initLocalPos": place.get("position", [0, 0, 0]), "_initLocalRot": place.get("rotation", [0, 0, 0]),
              "_initLocalScale": place.get("scale", [1, 1, 1])}
    return node("%s_%s" % (key, side), comps=[{"type": "Kestrun::Common::CharacterWeapon", "fields": fields}],
                children=parts)


CONTROLLER = "Animators/CharacterSkin"


def rot_track(path, rest, keys):
    """A rotation track: keys are (time, (dx, dy, dz)) offsets from the rest Euler angles."""
    track = {"path": path, "property": "rotation"}
    for axis, name in enumerate("xyz"):
        track[name] = {"keys": [[t, rest[axis] + d[axis]] for t, d in keys]}
    return track


def controller_and_clips():
    """The skin's animation controller: a breathing idle and the shop pose.
    The run's own states join this controller by name."""
    sl, sr = mirror((0.4, 0.85, 0), SHOULDER_POSE)[1], list(SHOULDER_POSE)
    idle = {"length": 1.6, "loop": True, "tracks": [
        {"path": "Hips/Chest", "property": "position", "y": {"keys": [[0, 0], [0.8, 0.025], [1.6, 0]]}},
        rot_track("Hips/ShoulderL", sl, [(0, (0, 0, 0)), (0.8, (-5, 0, -3)), (1.6, (0, 0, 0))]),
        rot_track("Hips/ShoulderR", sr, [(0, (0, 0, 0)), (0.8, (-5, 0, 3)), (1.6, (0, 0, 0))])]}
    shop = {"length": 2.0, "loop": True, "tracks": [
        {"path": "Hips/Chest", "property": "position", "y": {"keys": [[0, 0], [1.0, 0.04], [2.0, 0]]}},
        rot_track("Hips/ShoulderR", sr, [(0, (-110, 0, 10)), (1.0, (-120, 0, 14)), (2.0, (-110, 0, 10))]),
        rot_track("Hips/ShoulderL", sl, [(0, (-20, 0, -25)), (1.0, (-28, 0, -30)), (2.0, (-20, 0, -25))]),
        rot_track("Hips/Head", (0, 0, 0), [(0, (0, 0, 0)), (1.0, (-6, 8, 0)), (2.0, (0, 0, 0))])]}
    run_states, run_clips = run_states_and_clips(sl, sr)
    move_states, move_clips = move_states_and_clips(sl, sr)
    run_states["base"] += move_states
    run_clips.update(move_clips)
    controller = {"layers": [{"name": "Base", "defaultState": "Idle", "states": [
        {"name": "Idle", "clip": "Clips/CharacterSkin_Idle", "loop": True},
        {"name": "Shop_Skin", "clip": "Clips/CharacterSkin_Shop", "loop": True}] + run_states["base"]},
        {"name": "Attack", "weight": 1, "defaultState": "None", "states": run_states["attack"]}]}
    out = {CONTROLLER: controller, "Clips/CharacterSkin_Idle": idle, "Clips/CharacterSkin_Shop": shop}
    out.update(run_clips)
    return out


def run_states_and_clips(sl, sr):
    """The run's states: the running loop, the two arm swings of an attack on
    their own layer, the jumps (the flash-strike jump throws the strike at the
    top of its swing), the transcendence change, the special finishing blow and
    the victory loop."""
    def swing(shoulder, rest, sign, length):
        return {"length": length, "loop": False, "tracks": [
            rot_track(shoulder, rest, [(0, (0, 0, 0)), (length * 0.3, (-150, 0, sign * 20)),
                                       (length * 0.6, (-40, 0, sign * -10)), (length, (0, 0, 0))])]}
    run = {"length": 0.6, "loop": True, "tracks": [
        rot_track("Hips/LegL", (0, 0, 0), [(0, (35, 0, 0)), (0.3, (-35, 0, 0)), (0.6, (35, 0, 0))]),
        rot_track("Hips/LegR", (0, 0, 0), [(0, (-35, 0, 0)), (0.3, (35, 0, 0)), (0.6, (-35, 0, 0))]),
        rot_track("Hips/ShoulderL", sl, [(0, (-30, 0, 0)), (0.3, (30, 0, 0)), (0.6, (-30, 0, 0))]),
        rot_track("Hips/ShoulderR", sr, [(0, (30, 0, 0)), (0.3, (-30, 0, 0)), (0.6, (30, 0, 0))]),
        {"path": "Hips/Chest", "property": "position", "y": {"keys": [[0, 0], [0.15, 0.05], [0.3, 0], [0.45, 0.05], [0.6, 0]]}}]}
    jump = {"length": 0.8, "loop": False, "tracks": [
        rot_track("Hips/LegL", (0, 0, 0), [(0, (0, 0, 0)), (0.4, (-60, 0, 0)), (0.8, (0, 0, 0))]),
        rot_track("Hips/LegR", (0, 0, 0), [(0, (0, 0, 0)), (0.4, (-50, 0, 0)), (0.8, (0, 0, 0))]),
        rot_track("Hips/ShoulderL", sl, [(0, (0, 0, 0)), (0.4, (-150, 0, -20)), (0.8, (0, 0, 0))]),
        rot_track("Hips/ShoulderR", sr, [(0, (0, 0, 0)), (0.4, (-150, 0, 20)), (0.8, (0, 0, 0))])]}
    strike = {"length": 0.8, "loop": False, "tracks": [
        rot_track("Hips/LegL", (0, 0, 0), [(0, (0, 0, 0)), (0.4, (-70, 0, 0)), (0.8, (0, 0, 0))]),
        rot_track("Hips/LegR", (0, 0, 0), [(0, (0, 0, 0)), (0.4, (-70, 0, 0)), (0.8, (0, 0, 0))]),
        rot_track("Hips/ShoulderR", sr, [(0, (0, 0, 0)), (0.25, (-170, 0, 10)), (0.4, (-20, 0, -30)), (0.8, (0, 0, 0))]),
        rot_track("Hips/ShoulderL", sl, [(0, (0, 0, 0)), (0.25, (-170, 0, -10)), (0.4, (-20, 0, 30)), (0.8, (0, 0, 0))])]}
    change = {"length": 0.6, "loop": False, "tracks": [
        {"path": "Hips/Chest", "property": "position", "y": {"keys": [[0, 0], [0.2, -0.1], [0.4, 0.08], [0.6, 0]]}},
        rot_track("Hips/ShoulderL", sl, [(0, (0, 0, 0)), (0.3, (0, 0, -70)), (0.6, (0, 0, 0))]),
        rot_track("Hips/ShoulderR", sr, [(0, (0, 0, 0)), (0.3, (0, 0, 70)), (0.6, (0, 0, 0))])]}
    finish = {"length": 0.9, "loop": False, "tracks": [
        rot_track("Hips/ShoulderL", sl, [(0, (0, 0, 0)), (0.35, (-175, 0, -5)), (0.5, (-30, 0, 10)), (0.9, (0, 0, 0))]),
        rot_track("Hips/ShoulderR", sr, [(0, (0, 0, 0)), (0.35, (-175, 0, 5)), (0.5, (-30, 0, -10)), (0.9, (0, 0, 0))]),
        rot_track("Hips/Chest", (0, 0, 0), [(0, (0, 0, 0)), (0.35, (-15, 0, 0)), (0.5, (25, 0, 0)), (0.9, (0, 0, 0))])]}
    # The cheer: two hops of the whole body a loop, the legs tucking at the top
    # and the arms pumping overhead, so nothing parts from the body mid-air.
    hop = [(0, 1.0), (0.3, 1.35), (0.6, 1.0), (0.9, 1.35), (1.2, 1.0)]
    tuck = [(0, (0, 0, 0)), (0.3, (-25, 0, 0)), (0.6, (0, 0, 0)), (0.9, (-25, 0, 0)), (1.2, (0, 0, 0))]
    victory = {"length": 1.2, "loop": True, "tracks": [
        rot_track("Hips/ShoulderL", sl, [(0, (-150, 0, -15)), (0.3, (-175, 0, -40)), (0.6, (-150, 0, -15)),
                                         (0.9, (-175, 0, -40)), (1.2, (-150, 0, -15))]),
        rot_track("Hips/ShoulderR", sr, [(0, (-150, 0, 15)), (0.3, (-175, 0, 40)), (0.6, (-150, 0, 15)),
                                         (0.9, (-175, 0, 40)), (1.2, (-150, 0, 15))]),
        rot_track("Hips/LegL", (0, 0, 0), tuck),
        rot_track("Hips/LegR", (0, 0, 0), tuck),
        {"path": "Hips", "property": "position", "y": {"keys": [[t, y] for t, y in hop]}}]}
    throw = [{"time": 0.4, "name": "Create_IlsumBullet"}]
    base = [
        {"name": "Run", "clip": "Clips/CharacterSkin_Run", "loop": True},
        {"name": "Jump", "clip": "Clips/CharacterSkin_Jump", "next": "Run"},
        {"name": "Jump_Ilsum", "clip": "Clips/CharacterSkin_Strike", "next": "Run", "events": throw},
        {"name": "Action_Ilsum", "clip": "Clips/CharacterSkin_Strike", "next": "Run", "events": throw},
        {"name": "Change", "clip": "Clips/CharacterSkin_Change", "next": "Run"},
        {"name": "finish4", "clip": "Clips/CharacterSkin_Finish", "next": "Run"},
        {"name": "Victory", "clip": "Clips/CharacterSkin_Victory", "loop": True}]
    attack = [
        {"name": "None", "length": 1, "loop": True},
        {"name": "Attack1", "clip": "Clips/CharacterSkin_Attack1", "next": "None"},
        {"name": "Attack2", "clip": "Clips/CharacterSkin_Attack2", "next": "None"}]
    clips = {"Clips/CharacterSkin_Run": run, "Clips/CharacterSkin_Jump": jump, "Clips/CharacterSkin_Strike": strike,
             "Clips/CharacterSkin_Change": change, "Clips/CharacterSkin_Finish": finish,
             "Clips/CharacterSkin_Victory": victory,
             "Clips/CharacterSkin_Attack1": swing("Hips/ShoulderR", sr, 1, 0.35),
             "Clips/CharacterSkin_Attack2": swing("Hips/ShoulderL", sl, -1, 0.35)}
    return {"base": base, "attack": attack}, clips


def move_states_and_clips(sl, sr):
    """The track moves and the end game: the roll out of a wall ride or a rail
    (played sped up to the move's length), the landing on a rail and the
    balanced ride along it, and the finishing blow on the boss, whose events
    slow the approach and the clock, strike the boss at the hit, give the
    normal pace back and finish the stage."""
    hips_y = 1.0
    roll = {"length": 1.0, "loop": False, "tracks": [
        rot_track("Hips", (0, 0, 0), [(0, (0, 0, 0)), (0.5, (180, 0, 0)), (1.0, (360, 0, 0))]),
        {"path": "Hips", "property": "position", "y": {"keys": [[0, hips_y], [0.5, hips_y + 0.5], [1.0, hips_y]]}},
        rot_track("Hips/LegL", (0, 0, 0), [(0, (0, 0, 0)), (0.25, (-100, 0, 0)), (0.75, (-100, 0, 0)), (1.0, (0, 0, 0))]),
        rot_track("Hips/LegR", (0, 0, 0), [(0, (0, 0, 0)), (0.25, (-100, 0, 0)), (0.75, (-100, 0, 0)), (1.0, (0, 0, 0))]),
        rot_track("Hips/ShoulderL", sl, [(0, (0, 0, 0)), (0.25, (-80, 0, 30)), (0.75, (-80, 0, 30)), (1.0, (0, 0, 0))]),
        rot_track("Hips/ShoulderR", sr, [(0, (0, 0, 0)), (0.25, (-80, 0, -30)), (0.75, (-80, 0, -30)), (1.0, (0, 0, 0))])]}
    # Riding a rail: side-on, knees bent, arms out for balance.
    crouch = [("Hips", (0, 0, 0), (0, 35, 0)), ("Hips/LegL", (0, 0, 0), (-35, 0, 0)),
              ("Hips/LegR", (0, 0, 0), (25, 0, 0)), ("Hips/ShoulderL", sl, (0, 0, 55)),
              ("Hips/ShoulderR", sr, (0, 0, -55))]
    enter = {"length": 0.35, "loop": False, "tracks": [
        rot_track(path, rest, [(0, (0, 0, 0)), (0.35, pose)]) for path, rest, pose in crouch] + [
        {"path": "Hips", "property": "position", "y": {"keys": [[0, hips_y + 0.2], [0.2, hips_y - 0.3],
                                                                [0.35, hips_y - 0.2]]}}]}
    ride = {"length": 0.8, "loop": True, "tracks": [
        rot_track(path, rest, [(0, pose), (0.4, tuple(a + (4 if i == 2 else 0) for i, a in enumerate(pose))),
                               (0.8, pose)]) for path, rest, pose in crouch] + [
        {"path": "Hips", "property": "position", "y": {"keys": [[0, hips_y - 0.2], [0.4, hips_y - 0.25],
                                                                [0.8, hips_y - 0.2]]}}]}
    # The finishing blow: a wind-up, a leap with the weapons raised high, the
    # smash at 0.45 and the landing.
    blow = {"length": 2.0, "loop": False, "tracks": [
        rot_track("Hips/ShoulderL", sl, [(0, (0, 0, 0)), (0.5, (-60, 0, -20)), (0.8, (-175, 0, -5)),
                                         (0.9, (-20, 0, 10)), (1.4, (-30, 0, 5)), (2.0, (0, 0, 0))]),
        rot_track("Hips/ShoulderR", sr, [(0, (0, 0, 0)), (0.5, (-60, 0, 20)), (0.8, (-175, 0, 5)),
                                         (0.9, (-20, 0, -10)), (1.4, (-30, 0, -5)), (2.0, (0, 0, 0))]),
        rot_track("Hips/Chest", (0, 0, 0), [(0, (0, 0, 0)), (0.5, (10, 0, 0)), (0.8, (-20, 0, 0)),
                                            (0.9, (30, 0, 0)), (1.4, (10, 0, 0)), (2.0, (0, 0, 0))]),
        rot_track("Hips/LegL", (0, 0, 0), [(0, (0, 0, 0)), (0.5, (-30, 0, 0)), (0.8, (-70, 0, 0)),
                                           (1.4, (-20, 0, 0)), (2.0, (0, 0, 0))]),
        rot_track("Hips/LegR", (0, 0, 0), [(0, (0, 0, 0)), (0.5, (20, 0, 0)), (0.8, (-50, 0, 0)),
                                           (1.4, (-10, 0, 0)), (2.0, (0, 0, 0))]),
        {"path": "Hips", "property": "position", "y": {"keys": [[0, hips_y], [0.5, hips_y - 0.2],
                                                                [0.8, hips_y + 2.5], [0.9, hips_y + 2.2],
                                                                [1.4, hips_y], [2.0, hips_y]]}}]}
    blow_events = [
        {"time": 0.02, "name": "OverridePlayerMoveSpeed", "float": 4},
        {"time": 0.35, "name": "StartSlowMotion_WithCamAniSlow", "float": 0.3},
        {"time": 0.45, "name": "BossKillEvent"},
        {"time": 0.5, "name": "EndSlowMotion"},
        {"time": 0.7, "name": "OverridePlayerMoveSpeed", "float": 0},
        {"time": 0.95, "name": "FinishGame"}]
    states = [
        {"name": "Jump_Roll", "clip": "Clips/CharacterSkin_Roll", "next": "Run"},
        {"name": "GrindRail_Enter", "clip": "Clips/CharacterSkin_RailEnter", "next": "GrindRail"},
        {"name": "GrindRail", "clip": "Clips/CharacterSkin_RailRide", "loop": True},
        {"name": "EndGame_Finish", "clip": "Clips/CharacterSkin_FinishingBlow", "next": "Run",
         "events": blow_events}]
    clips = {"Clips/CharacterSkin_Roll": roll, "Clips/CharacterSkin_RailEnter": enter,
             "Clips/CharacterSkin_RailRide": ride, "Clips/CharacterSkin_FinishingBlow": blow}
    return states, clips


def material(color):
    return {"shader": "Standard", "colors": {"_Color": color}}


def preview_scene(skins, weapons, colors, lineup=True):
    objs = [
        {"name": "Environment", "components": [{"type": "engine::SceneEnvironment",
                                                "fields": {"ambientLight": "#9098B0"}}]},
        {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 12.5, -9.6], "rotation": [46, 0, 0]},
         "components": [{"type": "engine::Camera", "fields": {"fieldOfView": 56, "nearClipPlane": 0.3,
                                                              "farClipPlane": 200, "backgroundColor": "#27324A"}}]},
        {"name": "Directional Light", "transform": {"rotation": [45, -25, 0]},
         "components": [{"type": "engine::Light", "fields": {"color": "#FFF4E0", "intensity": 0.85}}]},
        node("Ground", (0, -0.05, 3), scale=(12, 0.1, 22), prim="Cube", mat="Materials/Track",
             comps=[{"type": "engine::BoxCollider", "fields": {"size": [1, 1, 1]}}]),
    ]
    if not lineup:
        return {"objects": objs}
    skin_keys = sorted(skins)
    weapon_keys = sorted(weapons)
    color_ids = sorted(colors, key=int)
    # Back rows: every skin at its fullest grade with its weapon pair and a
    # colour, four to a row.
    for i, key in enumerate(skin_keys):
        row, col = divmod(i, 4)
        objs.append(preview_slot("Lineup_%s" % key, (-3.3 + col * 2.2, 0, 9 - row * 3.2), key, weapon_keys[i],
                                 colors[color_ids[i % len(color_ids)]][0], skins[key]["grades"] - 1))
    # Front rows: two skins in every grade, from plain to fullest.
    for row, key in enumerate(("Skin_03", "Skin_12")):
        count = skins[key]["grades"]
        for g in range(count):
            objs.append(preview_slot("Grades_%s_%d" % (key, g), (-(count - 1) * 0.95 + g * 1.9, 0, -0.6 - row * 2.9),
                                     key, "Weapon_01", colors[color_ids[0]][0], g))
    return {"objects": objs}


def preview_slot(name, pos, skin, weapon, color, grade, pose=None, rot_y=180):
    fields = {"_skinPath": "Prefabs/Skins/" + skin, "_weaponPathLeft": "Prefabs/Weapons/%s_L" % weapon,
              "_weaponPathRight": "Prefabs/Weapons/%s_R" % weapon,
              "_colorMaterial": {"asset": "Materials/CharacterColor/" + color}, "_grade": grade}
    if pose:
        fields["_pose"], fields["_poseTime"] = pose
    return {"name": name, "transform": {"position": list(pos), "rotation": [0, rot_y, 0]},
            "components": [{"type": "Kestrun::Common::CharacterSkinPreview", "fields": fields}]}


# One moment of every move the run plays, to look at the clips side by side.
POSES = [("Run", 0.25), ("Jump", 0.5), ("Jump_Ilsum", 0.3), ("Jump_Roll", 0.4), ("GrindRail", 0.2),
         ("Attack1", 0.3), ("finish4", 0.4), ("Change", 0.5), ("EndGame_Finish", 0.4), ("Victory", 0.5)]


def poses_scene(skins, colors):
    scene = preview_scene(skins, {}, colors, lineup=False)
    color = colors[sorted(colors, key=int)[1]][0]
    for i, (state, t) in enumerate(POSES):
        row, col = divmod(i, 4)
        scene["objects"].append(preview_slot("Pose_%s" % state, (-3.3 + col * 2.2, 0, 8 - row * 3.6), "Skin_01",
                                             "Weapon_03", color, 2, (state, t), rot_y=150))
    return scene


def outputs():
    skins, weapons, colors, palette = load("skins.json"), load("weapons.json"), load("colors.json"), load("palette.json")
    out = {}
    for name, color in palette.items():
        out[MAT + name] = material(color)
    for key, desc in skins.items():
        out["Prefabs/Skins/" + key] = build_skin(key, desc)
    for key, desc in weapons.items():
        for side in ("L", "R"):
            out["Prefabs/Weapons/%s_%s" % (key, side)] = build_weapon(key, desc, side)
    for cid, (name, color) in colors.items():
        out["Materials/CharacterColor/" + name] = material(color)
    out["CharacterColor/CharacterColorSettings"] = {
        "_dataList": [{"CharacterColorId": int(cid), "MainColor": color} for cid, (_, color) in
                      sorted(colors.items(), key=lambda kv: int(kv[0]))]}
    out.update(controller_and_clips())
    out["Scenes/CharacterPreview"] = preview_scene(skins, weapons, colors)
    out["Scenes/CharacterPoses"] = poses_scene(skins, colors)
    return out


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for path, doc in outputs().items():
        text = json.dumps(doc, indent=1, ensure_ascii=False) + "\n"
        full = os.path.join(ASSETS, path + ".json")
        try:
            with open(full, encoding="utf-8") as f:
                same = f.read() == text
        except FileNotFoundError:
            same = False
        if same:
            continue
        if check:
            stale.append(path)
            continue
        os.makedirs(os.path.dirname(full), exist_ok=True)
        tmp = full + ".tmp"
        with open(tmp, "w", encoding="utf-8") as f:
            f.write(text)
        os.replace(tmp, full)
        print("wrote", path)
    if stale:
        print("stale:", ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
