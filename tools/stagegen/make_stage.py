#!/usr/bin/env python3
"""Writes the game scene, its unit, player and item templates, the camera and
character animations, the stage configuration and the first hand-made wave.

Run from the repository root: python3 tools/stagegen/make_stage.py
The output is checked in; the game never runs this."""
import copy
import json
import os

import dimension
import hud
import camera_poses
import player_fx
import screen_fit
import traversal
import waves
from lobby import lobby_canvas

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")


def write(path, doc):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


def load(path):
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        return json.load(f)


def node(name, pos=None, rot=None, scale=None, comps=None, children=None, **extra):
    n = {"name": name}
    t = {}
    if pos is not None:
        t["position"] = pos
    if rot is not None:
        t["rotation"] = rot
    if scale is not None:
        t["scale"] = scale
    if t:
        n["transform"] = t
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    n.update(extra)
    return n


def comp(type_, **fields):
    c = {"type": type_}
    if fields:
        c["fields"] = fields
    return c


def mesh(name, prim, mat, pos, scale, rot=(0, 0, 0)):
    return node(name, list(pos), list(rot), list(scale),
                [comp("engine::MeshFilter", primitive=prim),
                 comp("engine::MeshRenderer", materials=[{"asset": "Materials/" + mat}])])


def rect(anchor_min, anchor_max, pos, size, pivot=(0.5, 0.5)):
    return comp("engine::RectTransform", anchorMin=list(anchor_min), anchorMax=list(anchor_max),
                anchoredPosition=list(pos), sizeDelta=list(size), pivot=list(pivot))


def text(value, size, color="#FFFFFF", align="Center"):
    return comp("engine::Text", text=value, fontSize=size, color=color, alignment=align, raycastTarget=False)


def keys(*pairs):
    return {"keys": [list(p) for p in pairs]}


def track(path, prop, **axes):
    t = {"path": path, "property": prop}
    for a, k in axes.items():
        t[a] = k
    return t


def clip(name, length, loop, tracks):
    write("Clips/" + name + ".json", {"length": length, "loop": loop, "tracks": tracks})
    return "Clips/" + name


# ---------------------------------------------------------------- animations

def camera_rig():
    lobby_pos, lobby_rot = camera_poses.LOBBY
    run_pos, run_rot = (0, 7.5, -12), (22, 0, 0)
    end_pos, end_rot = (0, 10, -17), (24, 0, 0)
    fin_pos, fin_rot = camera_poses.FINISH

    def hold(name, p, r):
        return clip(name, 1, True, [
            track("Main Camera", "position", x=keys((0, p[0])), y=keys((0, p[1])), z=keys((0, p[2]))),
            track("Main Camera", "rotation", x=keys((0, r[0])), y=keys((0, r[1])), z=keys((0, r[2])))])

    def move(name, a, ar, b, br, length):
        return clip(name, length, False, [
            track("Main Camera", "position", x=keys((0, a[0]), (length, b[0])), y=keys((0, a[1]), (length, b[1])),
                  z=keys((0, a[2]), (length, b[2]))),
            track("Main Camera", "rotation", x=keys((0, ar[0]), (length, br[0])),
                  y=keys((0, ar[1]), (length, br[1])), z=keys((0, ar[2]), (length, br[2])))])

    write("Animators/CameraRig.json", {"layers": [{
        "name": "Base", "defaultState": "Lobby",
        "states": traversal.camera_states(run_pos, run_rot) + [
            {"name": "Lobby", "clip": hold("CameraRig_Lobby", lobby_pos, lobby_rot), "loop": True},
            {"name": "StartToBack", "clip": move("StartToBack", lobby_pos, lobby_rot, run_pos, run_rot, 0.8),
             "loop": False, "next": "Run"},
            {"name": "Run", "clip": hold("CameraRig_Run", run_pos, run_rot), "loop": True},
            {"name": "EndGame", "clip": move("EndGame", run_pos, run_rot, end_pos, end_rot, 1.0), "loop": False,
             "next": "EndGameHold"},
            {"name": "EndGameHold", "clip": hold("CameraRig_EndGame", end_pos, end_rot), "loop": True},
            {"name": "EndGame_Finish", "clip": move("EndGame_Finish", end_pos, end_rot, fin_pos, fin_rot, 1.2),
             "loop": False, "next": "FinishHold"},
            {"name": "FinishHold", "clip": hold("CameraRig_Finish", fin_pos, fin_rot), "loop": True}]}]})


def player_animator():
    # Paths are under the body's root ("Hips/LegL" ...).
    run = clip("Player_Run", 0.5, True, [
        track("Hips/LegL", "rotation", x=keys((0, -35), (0.25, 40), (0.5, -35))),
        track("Hips/LegR", "rotation", x=keys((0, 40), (0.25, -35), (0.5, 40))),
        track("Hips/ShoulderL", "rotation", x=keys((0, 35), (0.25, -40), (0.5, 35))),
        track("Hips", "position", y=keys((0, 1.0), (0.125, 1.12), (0.25, 1.0), (0.375, 1.12), (0.5, 1.0)))])
    idle = clip("Player_Idle", 2, True, [
        track("Hips/LegL", "rotation", x=keys((0, 0))), track("Hips/LegR", "rotation", x=keys((0, 0))),
        track("Hips/ShoulderL", "rotation", x=keys((0, -10))),
        track("Hips", "position", y=keys((0, 1.0), (1, 1.05), (2, 1.0)))])
    victory = clip("Player_Victory", 1, True, [
        track("Hips/ShoulderL", "rotation", x=keys((0, 180)), z=keys((0, 20))),
        track("Hips/ShoulderR", "rotation", x=keys((0, 180)), z=keys((0, -20))),
        track("Hips", "position", y=keys((0, 1.0), (0.5, 1.6), (1, 1.0)))])
    finish4 = clip("Player_finish4", 0.6, False, [
        track("Hips", "rotation", y=keys((0, 0), (0.3, 360), (0.6, 360))),
        track("Hips/ShoulderR", "rotation", x=keys((0, -120), (0.3, 100), (0.6, 55)))])
    change = clip("Player_Change", 0.8, False, [
        track("Hips", "rotation", y=keys((0, 0), (0.8, 720)))])
    atk1 = clip("Player_Attack1", 0.25, False, [
        track("Hips/ShoulderR", "rotation", x=keys((0, -100), (0.12, 110), (0.25, 55)), z=keys((0, -60), (0.25, -10)))])
    atk2 = clip("Player_Attack2", 0.25, False, [
        track("Hips/ShoulderR", "rotation", x=keys((0, -60), (0.12, 120), (0.25, 55)), z=keys((0, 50), (0.25, -10)))])
    endfin = clip("Player_EndGame_Finish", 1.0, False, [
        track("Hips", "position", y=keys((0, 1.0), (0.5, 4.0), (1.0, 1.0))),
        track("Hips/ShoulderR", "rotation", x=keys((0, -150), (0.7, -150), (1.0, 110)))])
    write("Animators/Player.json", {"layers": [
        {"name": "Base", "defaultState": "Idle", "states": [
            {"name": "Idle", "clip": idle, "loop": True},
            {"name": "Run", "clip": run, "loop": True},
            {"name": "Victory", "clip": victory, "loop": True},
            {"name": "finish4", "clip": finish4, "loop": False, "next": "Run"},
            {"name": "Change", "clip": change, "loop": False, "next": "Run"},
            {"name": "EndGame_Finish", "clip": endfin, "loop": False, "next": "Run"}]},
        {"name": "Attack", "defaultState": "Empty", "states": [
            {"name": "Empty", "length": 1, "loop": True},
            {"name": "Attack1", "clip": atk1, "loop": False, "next": "Empty"},
            {"name": "Attack2", "clip": atk2, "loop": False, "next": "Empty"}]}]})


def enemy_animator(name, height):
    idle = clip(name + "_Idle", 1.2, True, [
        track("Model", "position", y=keys((0, 0), (0.6, 0.12), (1.2, 0)))])
    die = clip(name + "_Die", 0.5, False, [
        track("Model", "rotation", x=keys((0, 0), (0.5, -80))),
        track("Model", "position", y=keys((0, 0), (0.5, height * 0.2)))])
    write("Animators/" + name + ".json", {"layers": [{"name": "Base", "defaultState": "Idle", "states": [
        {"name": "Idle", "clip": idle, "loop": True},
        {"name": "Die", "clip": die, "loop": False}]}]})
    return "Animators/" + name


# ---------------------------------------------------------------- templates

def enemy_model(mat, scale=1.0):
    s = scale
    return node("Model", [0, 0, 0], [0, 180, 0], None, None, [
        mesh("Body", "Capsule", mat, (0, 0.8 * s, 0), (0.7 * s, 0.55 * s, 0.7 * s)),
        mesh("Head", "Sphere", mat, (0, 1.55 * s, 0), (0.55 * s, 0.55 * s, 0.55 * s)),
        mesh("HornL", "Cone", "Dead", (-0.17 * s, 1.85 * s, 0), (0.12 * s, 0.25 * s, 0.12 * s), (0, 0, 20)),
        mesh("HornR", "Cone", "Dead", (0.17 * s, 1.85 * s, 0), (0.12 * s, 0.25 * s, 0.12 * s), (0, 0, -20))])


def level_box(y):
    return node("LevelBox", [0, y, 0], None, [0.0065, 0.0065, 0.0065], [
        comp("engine::RectTransform", sizeDelta=[400, 110]),
        comp("engine::Canvas", renderMode="WorldSpace"),
        comp("Kestrun::EnemyAddOn_ShowLevelBox",
             levelText={"ref": "LevelBox/Text", "component": "engine::Text"},
             levelBackImg={"ref": "LevelBox/Back", "component": "engine::Image"},
             icon_Strong={"ref": "LevelBox/Strong", "component": "engine::Image"})], [
        node("Back", comps=[rect((0.5, 0.5), (0.5, 0.5), (0, 0), (400, 110)), comp("engine::Image", color="#FF5347")]),
        node("Text", comps=[rect((0, 0), (1, 1), (0, 0), (0, 0)), text("等级1", 80)]),
        node("Strong", comps=[rect((0.5, 0.5), (0.5, 0.5), (0, 95), (70, 70)), comp("engine::Image", color="#FFD23C")],
             children=[node("Mark", comps=[rect((0, 0), (1, 1), (0, 0), (0, 0)), text("<b>!</b>", 60, "#7A1010")])])])


def enemy_unit(name, mat, scale, flags, controller):
    init = {"initialLevel": 1, "unitType": "E_BASIC", "animator": {"ref": "", "component": "engine::Animator"},
            "model": {"ref": "Model"}, "t_body": {"ref": "Body"}}
    init.update(flags)
    return node(name, layer="Enemy", comps=[
        comp("engine::BoxCollider", isTrigger=True, center=[0, 1.0 * scale, 0], size=[1.4 * scale, 2.2 * scale, 1.2 * scale]),
        comp("Kestrun::Enemy"),
        comp("Kestrun::EnemyInitializer", **init),
        comp("engine::Animator", controller={"asset": controller})], children=[
        enemy_model(mat, scale),
        node("Body", [0, 1.0 * scale, 0]),
        level_box(2.6 * scale)])


def units():
    basic = enemy_animator("Enemy", 2)
    big = enemy_animator("EnemyBig", 3)
    write("Prefabs/Units/EnemyUnit.json", enemy_unit("EnemyUnit", "Enemy", 1.0, {}, basic))
    write("Prefabs/Units/LastEnemy.json", enemy_unit("LastEnemy", "EnemyBoss", 1.3, {
        "unitType": "E_ELITE", "isPlayerCanTranscendWhenKillThis": True, "isSpecialKillMotion": True}, big))
    write("Prefabs/Units/EnemyUnit_EndGame.json", enemy_unit("EnemyUnit_EndGame", "Enemy", 1.0, {
        "isThisPushesMeWhenMyLevelIsLow": False}, basic))
    write("Prefabs/Units/LastEnemy_EndGame.json", enemy_unit("LastEnemy_EndGame", "EnemyBoss", 1.3, {
        "unitType": "E_ELITE", "isPlayerCanTranscendWhenKillThis": True, "isSpecialKillMotion": True,
        "isThisPushesMeWhenMyLevelIsLow": False}, big))

    boss_anim = enemy_animator("BossSkin", 5)
    for i, mat in enumerate(["EnemyBoss", "Enemy"]):
        skin = node("BossSkin_%d" % (i + 1), comps=[
            comp("engine::Animator", controller={"asset": boss_anim}),
            comp("Kestrun::BattleBossSkin", _animator={"ref": "", "component": "engine::Animator"},
                 _model={"ref": "Model"},
                 rigidbodys=[{"ref": "Model", "component": "engine::Rigidbody"}])], children=[
            node("Model", [0, 0, 0], [0, 180, 0], None, [comp("engine::Rigidbody", isKinematic=True, useGravity=True)], [
                mesh("Body", "Capsule", mat, (0, 2.0, 0), (1.8, 1.4, 1.6)),
                mesh("Head", "Sphere", mat, (0, 3.9, 0), (1.3, 1.3, 1.3)),
                mesh("HornL", "Cone", "Dead", (-0.45, 4.6, 0), (0.3, 0.7, 0.3), (0, 0, 25)),
                mesh("HornR", "Cone", "Dead", (0.45, 4.6, 0), (0.3, 0.7, 0.3), (0, 0, -25)),
                mesh("Crown", "Torus", "Ring", (0, 4.7, 0), (0.9, 0.9, 0.9))])])
        write("Prefabs/Units/BossSkin_%d.json" % (i + 1), skin)

    boss = node("Boss", layer="Enemy", comps=[
        comp("engine::BoxCollider", isTrigger=True, center=[0, 2.5, 0], size=[4, 5, 2.5]),
        comp("Kestrun::BossEnemy", initialLevel=150, level=150, unitType="E_BOSS", objectType="ENEMY",
             isSpecialKillMotion=True, isCanGetExp=True, t_body={"ref": "Body"}),
        comp("Kestrun::AI_Boss"),
        comp("Kestrun::EnemyGiveDiaWhenDie", _rewardDiaAmount=20)], children=[
        node("Body", [0, 2.5, 0]),
        level_box(6.2)])
    write("Prefabs/Units/Boss.json", boss)


def diamond():
    gem = load("Prefabs/Showcase/Gem.json")
    write("Prefabs/Items/Diamond.json", node("Diamond", comps=[
        comp("engine::BoxCollider", isTrigger=True, center=[0, 1, 0], size=[1.2, 1.6, 1.2]),
        comp("Kestrun::BattleItem"),
        comp("Kestrun::ItemAI_Diamond", model={"ref": "Gem"}, particle={"ref": "Sparkle"})], children=[
        dict(gem, name="Gem", transform={"position": [0, 1, 0], "scale": [0.7, 0.7, 0.7]},
             components=gem.get("components", []) + [comp("Kestrun::BounceMotion", rotationSpeed=120, bounceSpeed=3,
                                                             bounceAmount=0.15)]),
        node("Sparkle", [0, 1, 0], None, [0.4, 0.4, 0.4], [comp("engine::MeshFilter", primitive="Sphere"),
                                                          comp("engine::MeshRenderer", materials=[{"asset": "Materials/Ring"}]),
                                                          comp("Kestrun::RotateOverTime", rotationDirection=[0, 360, 0]),
                                                          comp("Kestrun::InvisibleMe", deathtimer=0.3)], active=False)]))


def level_pop_animator():
    # The level change pop-up springs in, holds, then shrinks away; a new change
    # restarts it, so it shows only while changes keep coming.
    pop = clip("LevelPop", 1.0, False, [
        track("", "scale", x=keys((0, 0.4), (0.08, 1.25), (0.18, 1.0), (0.75, 1.0), (0.95, 0)),
              y=keys((0, 0.4), (0.08, 1.25), (0.18, 1.0), (0.75, 1.0), (0.95, 0)),
              z=keys((0, 1), (1.0, 1)))])
    write("Animators/LevelPop.json", {"layers": [{"name": "Base", "defaultState": "Pop", "states": [
        {"name": "Pop", "clip": pop, "loop": False}]}]})


def popup(name, color, y):
    return node(name, active=False, comps=[
        rect((0.5, 0.5), (0.5, 0.5), (0, y), (420, 110)),
        comp("engine::Animator", controller={"asset": "Animators/LevelPop"}),
        comp("Kestrun::UI_PlayerAddLevelText", levelDeltaText={"ref": "PlayerCanvas/" + name, "component": "engine::Text"},
             animator={"ref": "PlayerCanvas/" + name, "component": "engine::Animator"}),
        text("+1", 72, color)])


def player():
    body = load("Prefabs/Showcase/Runner.json")
    body = copy.deepcopy(body)
    body["name"] = "Skin"
    body["children"] = [c for c in body.get("children", []) if c["name"] != "Halo"]
    body["components"] = body.get("components", []) + [comp("engine::Animator", controller={"asset": "Animators/Player"})]
    write("Prefabs/Player/Player.json", node("Player", layer="Ally", comps=[
        comp("engine::Rigidbody", isKinematic=True, useGravity=False),
        comp("engine::BoxCollider", center=[0, 1.1, 0], size=[1.2, 2.2, 1.2]),
        comp("Kestrun::Player", animator={"ref": "Skin", "component": "engine::Animator"},
             t_body={"ref": "Body"}, model={"ref": "Skin"},
             playerCanvas={"ref": "PlayerCanvas"},
             levelText={"ref": "PlayerCanvas/Level", "component": "engine::Text"},
             deadLevelIcon={"ref": "PlayerCanvas/DeadIcon"},
             addLevelText={"ref": "PlayerCanvas/AddLevel", "component": "Kestrun::UI_PlayerAddLevelText"},
             minusLevelText={"ref": "PlayerCanvas/MinusLevel", "component": "Kestrun::UI_PlayerAddLevelText"},
             FX_Anchor={"ref": "FX_Anchor"}, skinRoot={"ref": "Skin"}, modelRootBone={"ref": "Skin/Hips"},
             basicSlashFxs=["FX_slash_01"], basicHitFxs=["FX_hit_01"], finalMovementFXs=["FX_hit_10"],
             **player_fx.fields())], children=[
        body,
        node("Body", [0, 1.2, 0]),
        node("FX_Anchor", [0, 0.2, 0]),
        *player_fx.nodes(node),
        node("PlayerCanvas", [0, 4, 0], None, [0.006, 0.006, 0.006], [
            comp("engine::RectTransform", sizeDelta=[520, 160]),
            comp("engine::Canvas", renderMode="WorldSpace")], [
            # The canvas sits 4 units up (the body scale keeps it there); the label hangs
            # 0.78 units lower, just above this rig's head at every body scale.
            node("Level", comps=[rect((0, 0), (1, 1), (0, -130), (0, 0)), text("<size=110>1</size> 等级", 70, "#FFFFFF")]),
            node("DeadIcon", active=False, comps=[rect((0.5, 0.5), (0.5, 0.5), (0, -130), (140, 140)),
                                                  text("<b>X</b>", 120, "#FF5347")]),
            popup("AddLevel", "#7DFF6A", 0),
            popup("MinusLevel", "#FF5347", 0)])]))


# ---------------------------------------------------------------- wave

LANES = [-2.5, 0.0, 2.5]


def wave():
    children = []
    length = 1200.0
    boss_z = length - 60
    ending, track_end = end_game(boss_z + 25)
    seg = 20.0
    track_nodes = []
    z = -20.0
    i = 0
    while z < track_end:
        track_nodes.append(mesh("Segment_%02d" % i, "Cube", "Track" if i % 2 == 0 else "TrackAlt",
                                (0, -0.25, z + seg / 2), (8, 0.5, seg)))
        track_nodes.append(mesh("Edge_%02d_L" % i, "Cube", "TrackEdge", (-4.2, 0, z + seg / 2), (0.4, 0.6, seg)))
        track_nodes.append(mesh("Edge_%02d_R" % i, "Cube", "TrackEdge", (4.2, 0, z + seg / 2), (0.4, 0.6, seg)))
        z += seg
        i += 1
    scenery = []
    for k in range(0, int(track_end), 40):
        for side in (-1, 1):
            x = side * (9 + (k * 7 % 5))
            scenery.append(dict(load("Prefabs/Showcase/Tree.json"), name="Tree_%d_%d" % (k, side),
                                transform={"position": [x, 0, k + (10 if side > 0 else 0)]}))
    children.append(node("Backgrounds", children=[node("Origin", children=scenery + dimension.origin_world({"node": node, "comp": comp}, 1, waves.THEMES[0], track_end)), node("Gate", active=False)]))
    children.append(node("Track", children=track_nodes))

    # Rows: a weak enemy to take and a strong one to dodge, the weak one
    # switching lanes; diamonds between. The expected level roughly grows
    # half again per row, a transcend enemy waits past 100, the boss at the end.
    enemies = []
    items = []
    level = 1
    z = 40.0
    row = 0
    lane = 1
    while z < length - 120:
        weak = max(1, level // 5)
        strong = level * 2 + 5
        other = (lane + 1 + row % 2) % 3
        transcend = level >= 100 and row % 4 == 0
        tmpl = "Prefabs/Units/LastEnemy" if transcend else "Prefabs/Units/EnemyUnit"
        enemies.append({"name": "Row%02d_Take" % row, "template": tmpl,
                        "transform": {"position": [LANES[lane], 0, z]},
                        "components": [{"type": "Kestrun::EnemyInitializer", "fields": {"initialLevel": weak}}]})
        enemies.append({"name": "Row%02d_Dodge" % row, "template": "Prefabs/Units/EnemyUnit",
                        "transform": {"position": [LANES[other], 0, z]},
                        "components": [{"type": "Kestrun::EnemyInitializer", "fields": {"initialLevel": strong}}]})
        level += weak
        if row % 2 == 1:
            dlane = LANES[(lane + 2) % 3]
            for d in range(5):
                items.append({"name": "Dia_%02d_%d" % (row, d), "template": "Prefabs/Items/Diamond",
                              "transform": {"position": [dlane, 0, z + 12 + d * 3.5]}})
        z += 32 + (row % 3) * 6
        row += 1
        lane = (lane + (1 if row % 3 else 2)) % 3
    children.append(node("Enemies", children=enemies))
    children.append(node("Items", children=items))
    children.append({"name": "Boss", "template": "Prefabs/Units/Boss", "transform": {"position": [0, 0, boss_z]},
                     "components": [{"type": "Kestrun::BossEnemy", "fields": {"initialLevel": max(2, level // 2),
                                                                                "level": max(2, level // 2)}}]})
    children.extend(ending)
    write("Prefabs/EnemyWave/Wave_1.json", node("Wave_1", comps=[
        comp("Kestrun::WaveInfo", bg_Origin={"ref": "Backgrounds/Origin"}, bg_Gate={"ref": "Backgrounds/Gate"},
             ref_skyBoxMat_Origin={"asset": "Materials/Sky_Day"}, ref_skyBoxMat_Gate={"asset": "Materials/Sky_Gate"},
             **dimension.fog_fields(waves.THEMES[0], waves.GATE_FOG),
             _bossEnemy={"ref": "Boss", "component": "Kestrun::BossEnemy"})], children=children))
    return level


# ---------------------------------------------------------------- end game

CONFETTI_MATS = ["Gem", "Ring", "EnemyBoss", "Portal"]


def confetti(name, x, y, z, pieces=8):
    # Spinning coloured flakes, hidden until something celebrates.
    return node(name, [x, y, z], active=False, children=[
        node("Piece_%02d" % i, [(i % 4) * 0.5 - 0.75, (i // 4) * 0.6, (i % 3) * 0.3], [i * 30, i * 45, i * 15],
             [0.25, 0.25, 0.05], [comp("engine::MeshFilter", primitive="Cube"),
                                  comp("engine::MeshRenderer", materials=[{"asset": "Materials/" + CONFETTI_MATS[i % 4]}]),
                                  comp("Kestrun::RotateOverTime", rotationDirection=[90 + i * 20, 180, 60])])
        for i in range(pieces)])


def world_label(name, pos, value, size, color, back=None):
    # A text standing in the world, readable from the running camera; `back`
    # puts a panel of that colour behind it.
    kids = []
    if back:
        kids.append(node("Back", comps=[rect((0, 0), (1, 1), (0, 0), (0, 0)), comp("engine::Image", color=back)]))
    kids.append(node("Text", comps=[rect((0, 0), (1, 1), (0, 0), (0, 0)), text(value, size, color)]))
    return node(name, list(pos), None, [0.01, 0.01, 0.01], [
        comp("engine::RectTransform", sizeDelta=[320, 150]),
        comp("engine::Canvas", renderMode="WorldSpace")], kids)


def point_bar():
    # One gate of the end-game row: a coloured slab across the track between
    # two bouncing posts, each post carrying the multiplier label.
    boing = clip("PointBarPost_Boing", 0.4, False, [
        track("Mesh", "scale", x=keys((0, 1), (0.15, 1.5), (0.4, 1)), y=keys((0, 1), (0.15, 0.75), (0.4, 1)),
              z=keys((0, 1), (0.15, 1.5), (0.4, 1)))])
    write("Animators/PointBarPost.json", {"layers": [{"name": "Base", "defaultState": "Boing", "states": [
        {"name": "Boing", "clip": boing, "loop": False}]}]})

    def post(name, x):
        return node(name, [x, 0, 0], comps=[comp("engine::Animator", controller={"asset": "Animators/PointBarPost"})],
                    children=[node("Mesh", children=[
                        mesh("Pole", "Cylinder", "TrackEdge", (0, 1.6, 0), (0.35, 1.6, 0.35)),
                        mesh("Cap", "Sphere", "Ring", (0, 3.3, 0), (0.6, 0.6, 0.6))]),
                        world_label("Label", (0, 4.4, 0), "x1", 120, "#FFD23C", "#1B2A4ADD")])

    write("Prefabs/Tracks/AutoCreated/EndGame_PointBar.json", node("EndGame_PointBar", layer="Enemy", comps=[
        comp("engine::BoxCollider", isTrigger=True, center=[0, 1.5, 0], size=[8.4, 3, 1]),
        comp("Kestrun::EndGame_PointBar", cube={"ref": "Cube"},
             multText_R={"ref": "PostR/Label/Text", "component": "engine::Text"},
             multText_L={"ref": "PostL/Label/Text", "component": "engine::Text"},
             confetti_R={"ref": "ConfettiR"}, confetti_L={"ref": "ConfettiL"},
             boingR={"ref": "PostR", "component": "engine::Animator"},
             boingL={"ref": "PostL", "component": "engine::Animator"})], children=[
        mesh("Cube", "Cube", "Track", (0, 0.06, 0), (8, 0.14, 2.2)),
        post("PostL", -4.7), post("PostR", 4.7),
        confetti("ConfettiL", -3.2, 2.5, 0), confetti("ConfettiR", 3.2, 2.5, 0)]))


FINISH_LINES = [
    # template name, line behaviour, banner text, colour of its light squares
    ("FinishLine", "Kestrun::AI_FinishLine", "<b>FINISH</b>", "Track"),
    ("FinishLine_FinalAttack", "Kestrun::AI_FinishLine_FinalAttack", "<b>FINAL ATTACK</b>", "Ring"),
    ("FinishLine_Real", "Kestrun::AI_FinishLine_Real", "<b>GOAL</b>", "Gem"),
]


def finish_lines():
    # Each line is an enemy the player always passes: touching it only raises
    # its touch event, which the line's behaviour turns into a phase change.
    for name, behaviour, banner, light in FINISH_LINES:
        squares = []
        for row in range(2):
            for col in range(8):
                squares.append(mesh("Sq_%d_%d" % (row, col), "Cube", light if (row + col) % 2 == 0 else "Dead",
                                    (col - 3.5, 0.03, row - 0.5), (1, 0.08, 1)))
        fields = {}
        children = [node("Stripe", children=squares),
                    mesh("PostL", "Cylinder", "Dead", (-4.6, 2.5, 0), (0.3, 2.5, 0.3)),
                    mesh("PostR", "Cylinder", "Dead", (4.6, 2.5, 0), (0.3, 2.5, 0.3)),
                    mesh("Banner", "Cube", "EnemyBoss", (0, 5.2, 0), (9.6, 1.1, 0.2)),
                    world_label("BannerText", (0, 5.2, -0.15), banner, 80, "#FFFFFF")]
        if behaviour == "Kestrun::AI_FinishLine":
            fields = {"confetti_R": {"ref": "ConfettiR"}, "confetti_L": {"ref": "ConfettiL"}}
            children += [confetti("ConfettiL", -4, 4, 0, 12), confetti("ConfettiR", 4, 4, 0, 12)]
        write("Prefabs/Tracks/" + name + ".json", node(name, layer="Enemy", comps=[
            comp("engine::BoxCollider", isTrigger=True, center=[0, 1.5, 0], size=[8.4, 3, 1]),
            comp("Kestrun::Enemy"),
            comp("Kestrun::EnemyInitializer", initialLevel=1, unitType="E_FINISHLINE", isPlayerCanAttackThis=False,
                 isAlwaysPlayerWinThis=True, isThisAttacksMeWhenMyLevelIsLow=False,
                 isThisPushesMeWhenMyLevelIsLow=False, isCanGetExp=False),
            comp(behaviour, **fields)], children=children))


def end_game(start_z):
    """The wave's ending from `start_z`: the finish line, a row of end-game
    enemies with levels rising by 10 between the point bars, the final-attack
    line and the goal. Returns the nodes and the z where the track may end."""
    bars_z = start_z + 20
    count, interval = 10, 10.0
    nodes = [{"name": "FinishLine", "template": "Prefabs/Tracks/FinishLine", "transform": {"position": [0, 0, start_z]}}]
    rows = []
    for i in range(count):
        rows.append({"name": "EndGameRow_%02d" % i, "template": "Prefabs/Units/EnemyUnit_EndGame",
                     "transform": {"position": [0, 0, bars_z + interval * i + interval / 2]},
                     "components": [{"type": "Kestrun::EnemyInitializer", "fields": {"initialLevel": 10 * (i + 1)}}]})
    nodes.append(node("EndGameRows", children=rows))
    nodes.append(node("EndGame_PointBars", [0, 0, bars_z], comps=[comp(
        "Kestrun::EndGame_PointBarGenerator", count=count, barIntervalZ=interval,
        gradient={"colorKeys": [{"color": "#5BE37D", "time": 0}, {"color": "#FFD23C", "time": 0.5},
                                {"color": "#FF5347", "time": 1}],
                  "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 1, "time": 1}]})]))
    final_z = bars_z + interval * (count - 1) + 15
    goal_z = final_z + 25
    nodes.append({"name": "FinishLine_FinalAttack", "template": "Prefabs/Tracks/FinishLine_FinalAttack",
                  "transform": {"position": [0, 0, final_z]}})
    nodes.append({"name": "FinishLine_Real", "template": "Prefabs/Tracks/FinishLine_Real",
                  "transform": {"position": [0, 0, goal_z]}})
    return nodes, goal_z + 40


# ---------------------------------------------------------------- scene

def scene():
    full = rect((0, 0), (1, 1), (0, 0), (0, 0))
    lobby = lobby_canvas()

    confetti = []
    colors = ["Gem", "Ring", "EnemyBoss", "Portal"]
    for i in range(12):
        confetti.append(mesh("Piece_%02d" % i, "Cube", colors[i % 4], ((i % 6) * 1.2 - 3, 5 + (i // 6) * 1.5, 6),
                             (0.3, 0.3, 0.05), (i * 30, i * 45, i * 15)))
    objects = [
        node("Environment", comps=[comp("engine::SceneEnvironment", skybox={"asset": "Materials/Sky_Day"},
                                        ambientLight="#7A8496")]),
        node("Directional Light", None, [50, -30, 0], None, [comp("engine::Light", color="#FFF4E0", intensity=0.8)]),
        node("CameraRig", [0, 0, 0], None, None, [comp("engine::Animator", controller={"asset": "Animators/CameraRig"})], [
            node("Main Camera", list(camera_poses.LOBBY[0]), list(camera_poses.LOBBY[1]), None, [
                comp("engine::Camera", fieldOfView=60, nearClipPlane=0.3, farClipPlane=600, backgroundColor="#A7C2DB"),
                comp("engine::CameraFogEffect",
                     distanceGradient={"colorKeys": [{"color": "#88E5FF", "time": 0}, {"color": "#88E5FF", "time": 1}],
                                       "alphaKeys": [{"alpha": 0, "time": 0}, {"alpha": 1, "time": 1}]},
                     heightGradient={"colorKeys": [{"color": "#A7C2DB", "time": 0}, {"color": "#A7C2DB", "time": 1}],
                                     "alphaKeys": [{"alpha": 0, "time": 0}, {"alpha": 0.8, "time": 1}]},
                     startDistance=15, endDistance=230, heightBottom=-8, heightTop=0.5),
                screen_fit.camera_fit(comp)], tag="MainCamera"),
            node("Confetti", children=confetti), dimension.skyline({"node": node, "mesh": mesh})]),
        node("ObjectPoolLayer"),
        node("Battle", comps=[comp("Kestrun::BattleManager",
                                   _uiMain={"ref": "LobbyCanvas", "component": "Kestrun::Lobby::UI::LobbyUIMain"},
                                   data_StageConfig={"asset": "StageConfig/SO_StageConfigData"},
                                   objectPoolLayer={"ref": "ObjectPoolLayer"}, enemyLayer={"ref": "Battle/EnemyLayer"},
                                   effectLayer={"ref": "Battle/EffectLayer"}, cameraContainer={"ref": "CameraRig"},
                                   camAni={"ref": "CameraRig", "component": "engine::Animator"},
                                   player={"ref": "Player", "component": "Kestrun::Player"},
                                   confetties=[{"ref": "CameraRig/Confetti"}],
                                   deadMat={"asset": "Materials/Dead"}, **dimension.battle_manager_fields(),
                                   **{k: {"asset": "Sounds/SFX/" + k} for k in [
                                       "sfx_hit", "sfx_hit2", "sfx_hit_final", "sfx_jump", "sfx_skill", "sfx_ilsum",
                                       "applauseSFX", "applauseSFX_Small", "fireWorkSFX", "deadSFX", "deadSFX_Fall",
                                       "diaSFX", "koSFX"]})],
             children=[node("EnemyLayer"), node("EffectLayer")]),
        node("BossSpawner", comps=[comp("Kestrun::BattleBossSpawnManager", _bossSkinList=[
            {"asset": "Prefabs/Units/BossSkin_1", "component": "Kestrun::BattleBossSkin"},
            {"asset": "Prefabs/Units/BossSkin_2", "component": "Kestrun::BattleBossSkin"}])]),
        {"name": "Player", "template": "Prefabs/Player/Player", "transform": {"position": [0, 0, 0]}},
        lobby,
    ]
    hud.add_to_scene(objects)
    write("Scenes/GameScene.json", {"objects": objects})


def config():
    write("StageConfig/SO_StageConfigData.json", {
        "enableCheat_OnlyDev": True, "totalWaveCount": 20, "Player_RunSpeed": 25, "Player_RunSpeed_Acc": 5,
        "Player_HitDamage": 10, "Player_MoveMaxX": 4, "Player_HoriMoveSpeedMultByDrag": 3,
        "Enemy_DieRemoveHeight": 35, "SYS_SlowMotionTimeScaleMult": 0.3, "SYS_HideEnemyFromPlayerZ": 250,
        "Player_BasicBodyScale": 1.0, "Player_Trans_BodyScaleMult": [1.0, 1.2, 1.4, 1.6, 1.8],
        "SFX_GetCoin": {"asset": "Sounds/SFX/SFX_GetCoin"}, "SFX_Roullet": {"asset": "Sounds/SFX/SFX_Roullet"},
        "bossKillBonus_Dia": 500, "endGameMaxMult_Dia": 4.5, "endGame_CamFollowsPlayerY": False,
        "deadMat_boss": {"asset": "Materials/Dead"}})


if __name__ == "__main__":
    camera_rig()
    player_animator()
    level_pop_animator()
    units()
    diamond()
    point_bar()
    finish_lines()
    traversal.write_templates()
    player()
    final_level = wave()
    dimension.write_assets({"node": node, "comp": comp, "mesh": mesh, "write": write, "level_box": level_box}, waves.THEMES)
    waves.write_waves(node=node, comp=comp, write=write, load=load, end_game=end_game)
    scene()
    config()
    print("expected level at the boss:", final_level)
