"""The lobby canvas of the game scene, written as the template UI/LobbyCanvas:
the top bar with the stage label, the main menu on the right (colour change
with its wheel, skin shop, weapon shop), the two upgrade buttons above the
banner strip, the tutorial hint and the touch area that starts the run.
Called from make_stage.py; the coin counter and the result screen are their
own templates, made by the views at start."""
import math
import sys

# The helpers of make_stage.py, bound when lobby_canvas() runs (make_stage imports this module).
ms = None

SPRITES = "Sprites/Lobby/"
COLOR_COUNT = 8
DARK = "#1B2A4A"


def sprite(name):
    return {"asset": SPRITES + name}


def image(name, color="#FFFFFFFF", raycast=False):
    return ms.comp("engine::Image", sprite=sprite(name), color=color, raycastTarget=raycast)


def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r


def box(name, pos, size, comps=None, children=None, anchor=(0.5, 0.5), **extra):
    return ms.node(name, comps=[ms.rect(anchor, anchor, pos, size)] + (comps or []), children=children, **extra)


def menu_entry(name, caption_color, icon, extra_children=None):
    return box(name, (0, 0), (280, 200), [image("Button", caption_color, True), ms.comp("engine::Button")],
               (extra_children or []) + [
                   box("Icon", (0, 26), (96, 96), [image(icon)]),
                   box("Caption", (0, -56), (270, 60), [ms.text("", 40, "#FFFFFF")])])


def middle_view():
    # One dot per colour around the wheel, 45 degrees apart, the first at the top.
    pieces = [box("Piece_%d" % i, (round(52 * math.sin(math.radians(45 * i)), 1),
                                   round(52 * math.cos(math.radians(45 * i)), 1)), (40, 40), [image("ColorPiece")])
              for i in range(COLOR_COUNT)]
    wheel = box("ColorTable", (0, 26), (150, 150), children=pieces + [box("Rim", (0, 0), (150, 150), [image("WheelRim")])])
    color = menu_entry("ChangeColor", "#8E3FB8FF", "SkinIcon")
    color["children"] = [wheel, box("Video", (104, 66), (64, 48), [image("Video")]),
                         box("Caption", (0, -56), (270, 60), [ms.text("", 40, "#FFFFFF")])]
    color["components"][0]["fields"]["anchoredPosition"] = [0, 240]
    skin = menu_entry("Skin", "#2F6FD6FF", "SkinIcon")
    weapon = menu_entry("Weapon", "#E0772AFF", "WeaponIcon")
    weapon["components"][0]["fields"]["anchoredPosition"] = [0, -240]

    def entry(prefix, with_wheel=False):
        fields = {"GO_Self": ref(prefix), "RTF_Self": ref(prefix, "engine::RectTransform"),
                  "BTN_Self": ref(prefix, "engine::Button"),
                  "TMP_Caption": ref(prefix + "/Caption", "engine::Text")}
        if with_wheel:
            fields["RTF_ColorTable"] = ref(prefix + "/ColorTable", "engine::RectTransform")
            fields["LIST_IMG_ColorPiece"] = [ref(prefix + "/ColorTable/Piece_%d" % i, "engine::Image")
                                             for i in range(COLOR_COUNT)]
        return fields
    base = "MiddleView/Column/"
    return ms.node("MiddleView", comps=[ms.rect((0, 0), (1, 1), (0, 0), (0, 0)), ms.comp(
        "Kestrun::Lobby::UI::MiddleView", CLS_ChangeColor=entry(base + "ChangeColor", True),
        CLS_Skin=entry(base + "Skin"), CLS_Weapon=entry(base + "Weapon"))],
        children=[box("Column", (-190, 80), (300, 720), anchor=(1, 0.5), children=[color, skin, weapon])])


def upgrade_button(name, x, icon):
    return box(name, (x, 420), (360, 230), [image("Button", "#FFFFFFFF", True), ms.comp("engine::Button")], [
        box("Icon", (-110, 30), (96, 96), [image(icon)]),
        box(name + "Value", (50, 40), (220, 70), [ms.text("", 46, DARK)]),
        box("RedDot", (160, 95), (40, 40), [image("RedDot")]),
        box("PriceAlign", (20, -58), (260, 64), children=[
            box("Coin", (-70, 0), (56, 56), [image("Coin")]),
            box(name + "Cost", (30, 0), (150, 60), [ms.text("", 44, DARK)])]),
        box("AdAlign", (20, -58), (260, 64), active=False, children=[
            box("Video", (-70, 0), (64, 48), [image("Video", "#2F8F46FF")]),
            box("Free", (30, 0), (150, 60), [ms.text("FREE", 44, "#2F8F46")])])], anchor=(0.5, 0))


def bottom_view():
    p = "BottomView/"
    fields = {"BTN_StartLevel": ref(p + "StartLevel", "engine::Button"),
              "BTN_OfflineReward": ref(p + "OfflineReward", "engine::Button"),
              "_startLevelAmount": 1, "_offlineRewardAmount": 10,
              "_notAffordableBg": sprite("ButtonOff"), "_startNotAffordableIcon": sprite("LevelIconOff"),
              "_offlineNotAffordableIcon": sprite("OfflineIconOff"), "_notAffordableGemIcon": sprite("CoinOff"),
              "_upgradeSoundClip": {"asset": "Sounds/SFX/SFX_GetCoin"},
              "_startLevelButtonOn": True, "_offlineRewardButtonOn": False}
    for short, full in (("Start", "StartLevel"), ("Offline", "OfflineReward")):
        fields["IMG_%sRedDot" % short] = ref(p + full + "/RedDot", "engine::Image")
        fields["IMG_%sIcon" % short] = ref(p + full + "/Icon", "engine::Image")
        fields["IMG_%sGemIcon" % short] = ref(p + full + "/PriceAlign/Coin", "engine::Image")
        fields["RTF_%sAlign" % full] = ref(p + full + "/PriceAlign", "engine::RectTransform")
        fields["RTF_%sAdAlign" % full] = ref(p + full + "/AdAlign", "engine::RectTransform")
        fields["TMP_%s" % full] = ref(p + full + "/" + full + "Value", "engine::Text")
        fields["TMP_%sCost" % full] = ref(p + full + "/PriceAlign/" + full + "Cost", "engine::Text")
    return ms.node("BottomView", comps=[ms.rect((0, 0), (1, 1), (0, 0), (0, 0)),
                                        ms.comp("Kestrun::Lobby::UI::BottomView", **fields)],
                   children=[upgrade_button("StartLevel", -200, "LevelIcon"),
                             upgrade_button("OfflineReward", 200, "OfflineIcon")])


def full_screen_view():
    p = "Lobby/"
    return ms.node("Lobby", comps=[ms.rect((0, 0), (1, 1), (0, 0), (0, 0)), ms.comp(
        "Kestrun::Lobby::UI::FullScreenView", BTN_StartGame=ref(p + "StartArea", "engine::Button"),
        _gameStartScreen=ref(p + "StartArea", "Kestrun::Lobby::UI::GameStartScreen"),
        CLS_Tutorial={"GO_Self": ref(p + "Tutorial"), "RTF_Self": ref(p + "Tutorial", "engine::RectTransform"),
                      "TMP_TutorialMessage": ref(p + "Tutorial/Message", "engine::Text")})], children=[
        ms.node("StartArea", comps=[ms.rect((0, 0), (1, 0.78), (0, 0), (0, 0)),
                                    ms.comp("engine::Image", color="#00000000"), ms.comp("engine::Button"),
                                    ms.comp("Kestrun::Lobby::UI::GameStartScreen")]),
        # Under the character's feet and above the upgrade buttons (which reach 535).
        box("Tutorial", (0, 660), (900, 250), anchor=(0.5, 0), children=[
            box("Hand", (0, 65), (96, 120), [image("Hand", "#FFFFFFE6")]),
            box("Message", (0, -60), (900, 110), [ms.text("", 46, DARK)])])])


def top_view():
    p = "TopView/"
    return ms.node("TopView", comps=[ms.rect((0, 0), (1, 1), (0, 0), (0, 0)), ms.comp(
        "Kestrun::Lobby::UI::TopView", BTN_Option=ref(p + "Bar/Option", "engine::Button"),
        TMP_Stage=ref(p + "Bar/Stage", "engine::Text"))], children=[
        # The panel is on the stage label's own object, so hiding the label (the
        # result view does) takes its panel with it.
        ms.node("Bar", comps=[ms.rect((0, 1), (1, 1), (0, -240), (-60, 150))],
                children=[ms.node("Stage", comps=[ms.rect((0, 0), (1, 1), (0, 0), (0, 0)),
                                                  ms.comp("engine::Image", sprite=sprite("Panel"), color="#1B2A4ACC",
                                                          raycastTarget=False), ms.text("", 64)]),
                          ms.node("Option", active=False, comps=[ms.rect((0, 0.5), (0, 0.5), (80, 0), (90, 90)),
                                                                 image("Panel", "#FFFFFF40", True),
                                                                 ms.comp("engine::Button")])])])


def lobby_canvas():
    """Writes the template and returns the scene's instance of it."""
    global ms
    ms = sys.modules.get("__main__") if hasattr(sys.modules.get("__main__"), "rect") else __import__("make_stage")
    full = ms.rect((0, 0), (1, 1), (0, 0), (0, 0))
    ms.write("UI/LobbyCanvas.json", ms.node("LobbyCanvas", comps=[
        full, ms.comp("engine::Canvas", sortingOrder=10),
        ms.comp("engine::CanvasScaler", uiScaleMode="ScaleWithScreenSize", referenceResolution=[1080, 1920],
                screenMatchMode="Expand"),
        ms.comp("Kestrun::Lobby::UI::LobbyUIMain",
                _fullScreenView=ref("Lobby", "Kestrun::Lobby::UI::FullScreenView"),
                _topView=ref("TopView", "Kestrun::Lobby::UI::TopView"),
                _middleView=ref("MiddleView", "Kestrun::Lobby::UI::MiddleView"),
                _bottomView=ref("BottomView", "Kestrun::Lobby::UI::BottomView"))],
        children=[full_screen_view(), top_view(), middle_view(), bottom_view()]))
    return {"name": "LobbyCanvas", "template": "UI/LobbyCanvas"}
