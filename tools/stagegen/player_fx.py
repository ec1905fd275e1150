"""The character's own effects, children of the player template: the jump
trail, the flash-strike burst and the rail sparks. The traversal moves switch
them on and off; each plays when switched on, so switching one off and on
again restarts it. They never switch themselves off (the moves do that).
Called from make_stage.py's player()."""


def _gradient(*stops):
    """stops: (time, "#RRGGBB", alpha)."""
    return {"colorKeys": [{"color": c, "time": t} for t, c, _ in stops],
            "alphaKeys": [{"alpha": a, "time": t} for t, _, a in stops]}


def _shrink(start=1.0, end=0.0):
    return {"keys": [[0, start, 0, 0], [1, end, 0, 0]]}


def _system(**fields):
    base = {"playOnEnable": True, "stopAction": "None"}
    base.update(fields)
    return {"type": "engine::ParticleSystem", "fields": base}


def _jump_fx(node):
    # A puff of dust where the feet leave the ground, then a pale trail
    # behind the feet for as long as the jump lasts (one second).
    puff = _system(duration=0.1, bursts=[{"time": 0, "count": 14}], maxParticles=14,
                   startLifetime=[0.35, 0.55], startSpeed=[2.5, 4.5], startSize=[0.35, 0.6],
                   startColors=["#FFFFFF", "#E8EEF6", "#D6DEE8"], drag=4,
                   emitShape="Ring", radius=0.35, arcStart=0, arcEnd=360, direction=[0, 0, 1],
                   colorOverLife=_gradient((0, "#FFFFFF", 0.9), (1, "#FFFFFF", 0)),
                   sizeOverLife=_shrink(0.6, 1.4), renderMode="Horizontal", quadShape="Disc", blend="Alpha",
                   simulationSpace="World")
    trail = _system(duration=1.0, rateOverTime=36, maxParticles=40, startLifetime=[0.3, 0.45],
                    startSpeed=[0.2, 0.8], startSize=[0.28, 0.45],
                    startColors=["#BFF4FF", "#FFFFFF", "#8FD8FF"], emitShape="Sphere", radius=0.25,
                    colorOverLife=_gradient((0, "#FFFFFF", 0.9), (1, "#7FC8FF", 0)),
                    sizeOverLife=_shrink(), quadShape="Glow", blend="Additive", simulationSpace="World")
    return node("jumpFX", [0, 0.2, 0], active=False, comps=[trail], children=[
        node("Puff", [0, 0.05, 0], [90, 0, 0], comps=[puff])])


def _skill_fx(node):
    # The flash strike gathering: a bright flash on the body, a ring opening
    # around it and golden sparks flying out.
    sparks = _system(duration=0.1, bursts=[{"time": 0, "count": 24}], maxParticles=24,
                     startLifetime=[0.3, 0.5], startSpeed=[7, 12], startSize=[0.08, 0.14],
                     startColors=["#FFF27A", "#FFD21F", "#FFFFFF"], drag=3, emitShape="Sphere", radius=0.3,
                     colorOverLife=_gradient((0, "#FFFFFF", 1), (0.7, "#FFE060", 1), (1, "#FFB020", 0)),
                     renderMode="Stretched", stretch=0.05, quadShape="Disc", blend="Additive",
                     simulationSpace="World")
    flash = _system(duration=0.1, bursts=[{"time": 0, "count": 1}], maxParticles=1, startLifetime=[0.25, 0.25],
                    startSpeed=[0, 0], startSize=[3.2, 3.2], startColors=["#FFF6C8"],
                    colorOverLife=_gradient((0, "#FFFFFF", 1), (1, "#FFFFFF", 0)), sizeOverLife=_shrink(0.6, 1.2),
                    quadShape="Glow", blend="Additive", simulationSpace="Local")
    ring = _system(duration=0.1, bursts=[{"time": 0, "count": 1}], maxParticles=1, startLifetime=[0.4, 0.4],
                   startSpeed=[0, 0], startSize=[4.0, 4.0], startColors=["#FFD84A"],
                   colorOverLife=_gradient((0, "#FFFFFF", 1), (1, "#FFC030", 0)), sizeOverLife=_shrink(0.2, 1.0),
                   renderMode="Horizontal", quadShape="Ring", blend="Additive", simulationSpace="Local")
    return node("skillActivatedFX", [0, 1.2, 0], active=False, comps=[sparks], children=[
        node("Flash", comps=[flash]), node("Ring", [0, -1.1, 0], comps=[ring])])


def _grind_fx(node):
    # Sparks thrown back and up from the feet on the rail, for as long as the
    # ride lasts.
    sparks = _system(duration=1.0, loop=True, rateOverTime=70, maxParticles=60, startLifetime=[0.25, 0.45],
                     startSpeed=[5, 9], startSize=[0.06, 0.11],
                     startColors=["#FFE27A", "#FFB23A", "#FFFFFF"], gravity=14, drag=1,
                     emitShape="Cone", direction=[0, 0.7, -1], coneAngle=30, radius=0.15,
                     colorOverLife=_gradient((0, "#FFFFFF", 1), (0.5, "#FFC040", 1), (1, "#FF6A10", 0)),
                     renderMode="Stretched", stretch=0.06, quadShape="Disc", blend="Additive",
                     simulationSpace="World")
    glow = _system(duration=1.0, loop=True, rateOverTime=12, maxParticles=8, startLifetime=[0.12, 0.2],
                   startSpeed=[0, 0], startSize=[0.7, 1.0], startColors=["#FFC850"],
                   colorOverLife=_gradient((0, "#FFFFFF", 0.8), (1, "#FFFFFF", 0)),
                   quadShape="Glow", blend="Additive", simulationSpace="Local")
    return node("_grindFX", [0, 0.05, 0], active=False, comps=[sparks], children=[node("Glow", comps=[glow])])


# The Player fields each effect fills, and the node that carries it.
FIELDS = {"jumpFX": "jumpFX", "skillActivatedFX": "skillActivatedFX", "_grindFX": "_grindFX"}


def nodes(node):
    """The three effect nodes, switched off, for the player template's children."""
    return [_jump_fx(node), _skill_fx(node), _grind_fx(node)]


def fields():
    """The Player component's references to them."""
    return {field: {"ref": path} for field, path in FIELDS.items()}
