#!/usr/bin/env python3
"""Writes the shop scene (assets/Scenes/Shop.json) and its view templates
(assets/UI/Shop*.json): the preview stage and camera, the coin counter, the
top bar with the exit, the preview frame, the tab row and the tab contents
with pages of six tiles. Run from the repository root."""
import json
import os

UI = "Sprites/ShopUI/"
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def rect(amin, amax, size=(0, 0), pos=(0, 0)):
    return {"type": "engine::RectTransform",
            "fields": {"anchorMin": list(amin), "anchorMax": list(amax),
                       "sizeDelta": list(size), "anchoredPosition": list(pos)}}


def image(color, raycast=False, sprite=None):
    f = {"color": color, "raycastTarget": raycast}
    if sprite:
        f["sprite"] = {"asset": sprite}
    return {"type": "engine::Image", "fields": f}


def text(value, size, color="#FFFFFF", align="Center"):
    return {"type": "engine::Text",
            "fields": {"text": value, "fontSize": size, "alignment": align, "color": color,
                       "raycastTarget": False}}


def node(name, comps, children=None, active=True):
    n = {"name": name, "components": comps}
    if not active:
        n["active"] = False
    if children:
        n["children"] = children
    return n


def fill(name, color, children=None, active=True, inset=0, sprite=None):
    return node(name, [rect((0, 0), (1, 1), (-inset, -inset)), image(color, sprite=sprite)], children, active)


def label(name, value, size, amin=(0, 0), amax=(1, 1), color="#FFFFFF", active=True):
    return node(name, [rect(amin, amax), text(value, size, color)], active=active)


def button(name, amin, amax, color, children=None, active=True, sprite=UI + "Button"):
    return node(name, [rect(amin, amax), image(color, True, sprite), {"type": "engine::Button"}], children, active)


def ref(path, comp):
    return {"ref": path, "component": comp}


def item_view():
    return {
        "name": "ShopItemView",
        "components": [rect((0, 0), (1, 1), (-24, -24)),
                       {"type": "Kestrun::Shop::UI::ShopItemView", "fields": {
                           "BTN_Self": ref("Button", "engine::Button"),
                           "GO_BG_StyleA": ref("Button/BG_StyleA", "engine::GameObject"),
                           "GO_BG_StyleB": ref("Button/BG_StyleB", "engine::GameObject"),
                           "GO_BG_StyleB_2": ref("Button/BG_StyleB_2", "engine::GameObject"),
                           "GO_BG_NotBuyStyleA": ref("Button/BG_NotBuyStyleA", "engine::GameObject"),
                           "GO_BG_NotBuyStyleB": ref("Button/BG_NotBuyStyleB", "engine::GameObject"),
                           "GO_Selected": ref("Button/Selected", "engine::GameObject"),
                           "GO_AdsCostBox": ref("Button/AdsCostBox", "engine::GameObject"),
                           "IMG_Icon": ref("Button/Icon", "engine::Image"),
                           "IMG_LockedStyleA": ref("Button/LockedStyleA", "engine::Image"),
                           "IMG_LockedStyleB": ref("Button/LockedStyleB", "engine::Image"),
                           "IMG_Focus": ref("Button/Focus", "engine::Image"),
                           "TMP_AdsCost": ref("Button/AdsCostBox/AdsCost", "engine::Text"),
                           "TMP_ComingSoon": ref("Button/ComingSoon", "engine::Text")}}],
        "children": [button("Button", (0, 0), (1, 1), "#00000000", sprite=None, children=[
            # The roulette focus glows round the tile, drawn behind its background.
            fill("Focus", "#FFFFFF", active=False, inset=-20, sprite=UI + "Focus"),
            fill("BG_StyleA", "#3C7BD9", sprite=UI + "Tile"),
            fill("BG_StyleB", "#9B4FD9", sprite=UI + "Tile"),
            fill("BG_StyleB_2", "#D98A2B", sprite=UI + "Tile"),
            fill("BG_NotBuyStyleA", "#2A3550", sprite=UI + "Tile"),
            fill("BG_NotBuyStyleB", "#3A2A50", sprite=UI + "Tile"),
            node("Icon", [rect((0.1, 0.1), (0.9, 0.9)), image("#FFFFFF")]),
            node("LockedStyleA", [rect((0.35, 0.35), (0.65, 0.65)), image("#FFFFFFC0", sprite=UI + "Lock")], active=False),
            node("LockedStyleB", [rect((0.35, 0.35), (0.65, 0.65)), image("#FFFFFFC0", sprite=UI + "Lock")], active=False),
            node("Selected", [rect((0.72, 0.72), (0.96, 0.96)), image("#FFFFFF", sprite=UI + "Check")]),
            node("AdsCostBox", [rect((0.1, 0.02), (0.9, 0.24)), image("#000000A0")],
                 [label("AdsCost", "0/0", 44)]),
            label("ComingSoon", "", 40, (0, 0.3), (1, 0.7)),
        ])],
    }


def tab_btn_view():
    return {
        "name": "ShopTabBtnView",
        "components": [rect((0, 0), (1, 1), (-16, 0)),
                       {"type": "Kestrun::Shop::UI::TabBtnView", "fields": {
                           "BTN_Self": ref("BG", "engine::Button"),
                           "IMG_bg": ref("BG", "engine::Image"),
                           "TMP_TabTitle": ref("BG/Title", "engine::Text")}}],
        "children": [button("BG", (0, 0), (1, 1), "#FFFFFF", [label("Title", "", 52)])],
    }


def tab_contents_view():
    f = {
        "_orgContentsView": ref("ContentsRoot/Page", "Kestrun::Shop::UI::ContentsView"),
        "BTN_BuyRandom": ref("BuyRandomItemBtns/BuyRandom", "engine::Button"),
        "BTN_BuyRandomItemLocked": ref("BuyRandomItemBtns/BuyRandomLocked", "engine::Button"),
        "BTN_AdsMoreCoin": ref("BuyRandomItemBtns/AdsMoreCoin", "engine::Button"),
        "BTN_ToBeforeList": ref("ToBeforeList", "engine::Button"),
        "BTN_ToNextList": ref("ToNextList", "engine::Button"),
        "GO_BuyRandomItemBtns": ref("BuyRandomItemBtns", "engine::GameObject"),
        "GO_SpecialMessage": ref("SpecialMessage", "engine::GameObject"),
        "IMG_bg": ref("BG", "engine::Image"),
        "IMG_ToBeforeList": ref("ToBeforeList", "engine::Image"),
        "IMG_ToNextList": ref("ToNextList", "engine::Image"),
        "TMP_AdsMoreCoin": ref("BuyRandomItemBtns/AdsMoreCoin/Title", "engine::Text"),
        "TMP_AdsMoreCoinValue": ref("BuyRandomItemBtns/AdsMoreCoin/Value", "engine::Text"),
        "TMP_BuyRandomCost": ref("BuyRandomItemBtns/BuyRandom/Cost", "engine::Text"),
        "TMP_SpecialMessage": ref("SpecialMessage/Text", "engine::Text"),
        "TMP_BuyRandom": ref("BuyRandomItemBtns/BuyRandom/Title", "engine::Text"),
        "TMP_BuyRandomLocked": ref("BuyRandomItemBtns/BuyRandomLocked/Title", "engine::Text"),
        "TMP_BuyRandomCostLocked": ref("BuyRandomItemBtns/BuyRandomLocked/Cost", "engine::Text"),
        "TF_ContentsViewRoot": ref("ContentsRoot", "engine::Transform"),
    }
    page = {"name": "Page",
            "components": [rect((0, 0), (1, 1)),
                           {"type": "Kestrun::Shop::UI::ContentsView",
                            "fields": {"_orgItemView": ref("ContentsRoot/Page/ShopItemView",
                                                           "Kestrun::Shop::UI::ShopItemView")}}],
            "children": [{"name": "ShopItemView", "template": "UI/ShopItemView"}]}
    return {
        "name": "ShopTabContentsView",
        "components": [rect((0, 0), (1, 1)), {"type": "Kestrun::Shop::UI::TabContentsView", "fields": f}],
        "children": [
            fill("BG", "#FFFFFF"),
            node("ContentsRoot", [rect((0.1, 0.3), (0.9, 0.97))], [page]),
            button("ToBeforeList", (0.01, 0.55), (0.09, 0.72), "#FFFFFF", sprite=UI + "ArrowLeft"),
            button("ToNextList", (0.91, 0.55), (0.99, 0.72), "#FFFFFF", sprite=UI + "ArrowRight"),
            node("BuyRandomItemBtns", [rect((0.05, 0.04), (0.95, 0.26))], [
                button("BuyRandom", (0, 0), (0.58, 1), "#2FB45A", [
                    label("Title", "", 54, (0, 0.5), (1, 1)), label("Cost", "", 60, (0, 0), (1, 0.5))]),
                button("BuyRandomLocked", (0, 0), (0.58, 1), "#6B6F7A", [
                    label("Title", "", 54, (0, 0.5), (1, 1)), label("Cost", "", 60, (0, 0), (1, 0.5))]),
                button("AdsMoreCoin", (0.62, 0), (1, 1), "#E0A21F", [
                    label("Title", "", 48, (0, 0.5), (1, 1)), label("Value", "+", 60, (0, 0), (1, 0.5))]),
            ]),
            node("SpecialMessage", [rect((0.05, 0.04), (0.95, 0.26)), image("#00000060")],
                 [label("Text", "Watch videos to unlock these items", 48)], active=False),
        ],
    }


def shop_scene():
    canvas_fields = {
        "_topView": ref("ShopCanvas/TopView", "Kestrun::Shop::UI::TopView"),
        "_bottomView": ref("ShopCanvas/BottomView", "Kestrun::Shop::UI::BottomView"),
        "_modelView": ref("ShopCanvas/ModelView", "Kestrun::Shop::UI::ModelView"),
        "_modelController": ref("PreviewStage", "Kestrun::Shop::UI::ModelController"),
    }
    top = node("TopView", [rect((0, 0.92), (1, 1)),
                           {"type": "Kestrun::Shop::UI::TopView", "fields": {
                               "_coinHud": ref("CoinHud", "Kestrun::Lobby::UI::CoinHud"),
                               "BTN_Exit": ref("ShopCanvas/TopView/Exit", "engine::Button"),
                               "TMP_Coin": ref("CoinHud/Bar/Frame/Coin", "engine::Text"),
                               "TMP_FXCoin": ref("CoinHud/Bar/Frame/FXCoin", "engine::Text")}}],
               [button("Exit", (0.03, 0.12), (0.13, 0.88), "#FF5347", sprite=UI + "Exit")])
    model = node("ModelView", [rect((0, 0.52), (1, 0.92)),
                               {"type": "Kestrun::Shop::UI::ModelView", "fields": {
                                   "GO_Bg_Skin": ref("ShopCanvas/ModelView/BgSkin", "engine::GameObject"),
                                   "GO_Bg_Weapon": ref("ShopCanvas/ModelView/BgWeapon", "engine::GameObject"),
                                   "RIMG_Model": ref("ShopCanvas/ModelView/Model", "engine::RawImage")}}],
                 [node("BgSkin", [rect((0, 0), (1, 0.06)), image("#3C7BD9")]),
                  node("BgWeapon", [rect((0, 0), (1, 0.06)), image("#D98A2B")], active=False),
                  # The preview camera draws the turning model into this picture.
                  node("Model", [rect((0, 0.06), (1, 1)),
                                 {"type": "engine::RawImage", "fields": {
                                     "raycastTarget": False,
                                     "camera": ref("PreviewCamera", "engine::Camera")}}])])
    bottom = node("BottomView", [rect((0, 0), (1, 0.52)), image("#1B1F2AF0", True),
                                 {"type": "Kestrun::Shop::UI::BottomView", "fields": {
                                     "_colors": ["#2C4A7A", "#5A2C7A"],
                                     "_tabBtnGroupView": ref("ShopCanvas/BottomView/TabBtnGroup",
                                                             "Kestrun::Shop::UI::TabBtnGroupView"),
                                     "_contentsGroupView": ref("ShopCanvas/BottomView/TabContentsGroup",
                                                               "Kestrun::Shop::UI::TabContentsGroupView")}}],
                  [node("TabBtnGroup", [rect((0.02, 0.88), (0.98, 0.99)),
                                        {"type": "Kestrun::Shop::UI::TabBtnGroupView", "fields": {
                                            "_orgTabBtnView": ref("ShopCanvas/BottomView/TabBtnGroup/ShopTabBtnView",
                                                                  "Kestrun::Shop::UI::TabBtnView")}}],
                        [{"name": "ShopTabBtnView", "template": "UI/ShopTabBtnView"}]),
                   node("TabContentsGroup", [rect((0, 0), (1, 0.88)),
                                             {"type": "Kestrun::Shop::UI::TabContentsGroupView", "fields": {
                                                 "_orgContentsView": ref(
                                                     "ShopCanvas/BottomView/TabContentsGroup/ShopTabContentsView",
                                                     "Kestrun::Shop::UI::TabContentsView")}}],
                        [{"name": "ShopTabContentsView", "template": "UI/ShopTabContentsView"}])])
    canvas = {"name": "ShopCanvas", "components": [
        {"type": "engine::RectTransform"},
        {"type": "engine::Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 0}},
        {"type": "engine::CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                                                    "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0}},
        {"type": "Kestrun::Shop::UI::UIMain", "fields": canvas_fields}],
        "children": [model, top, bottom]}
    stage = {"name": "PreviewStage", "transform": {"position": [0, 0, 0]},
             "components": [{"type": "Kestrun::Shop::UI::ModelController", "fields": {
                 "_modelRoot": ref("PreviewStage/ModelRoot", "engine::Transform"),
                 "_modelWeaponRoot": ref("PreviewStage/ModelWeaponRoot", "engine::Transform"),
                 "_camera": ref("PreviewCamera", "engine::Transform"),
                 "_cameraPosSkin": ref("PreviewStage/CameraSkin", "engine::Transform"),
                 "_cameraPosWeapon": ref("PreviewStage/CameraWeapon", "engine::Transform")}}],
             "children": [
                 {"name": "ModelRoot", "transform": {"position": [0, 0, 0], "rotation": [0, 180, 0]}},
                 {"name": "ModelWeaponRoot", "transform": {"position": [0, 0, 0], "rotation": [0, 180, 0]}},
                 {"name": "CameraSkin", "transform": {"position": [0, 1.7, -4.8], "rotation": [6, 0, 0]}},
                 {"name": "CameraWeapon", "transform": {"position": [0, 2.0, -4.6], "rotation": [6, 0, 0]}},
                 {"name": "Floor", "transform": {"position": [0, -0.05, 0], "scale": [3, 0.1, 3]},
                  "components": [{"type": "engine::MeshFilter", "fields": {"primitive": "Cylinder"}},
                                 {"type": "engine::MeshRenderer"}]},
             ]}
    return {"objects": [
        # The screen's camera only clears to the shop's backdrop: it looks up,
        # away from the preview stage, which the preview camera draws into the
        # model view's picture.
        {"name": "Main Camera", "tag": "MainCamera",
         "transform": {"position": [0, 40, 0], "rotation": [-90, 0, 0]},
         "components": [{"type": "engine::Camera", "fields": {"backgroundColor": "#27314A"}}]},
        {"name": "PreviewCamera",
         "transform": {"position": [0, 1.7, -4.8], "rotation": [6, 0, 0]},
         "components": [{"type": "engine::Camera", "fields": {"backgroundColor": "#2E3B5C"}}]},
        {"name": "Directional Light", "transform": {"rotation": [50, -30, 0]},
         "components": [{"type": "engine::Light", "fields": {"color": "#FFF4E0", "intensity": 0.9}}]},
        stage,
        {"name": "CoinHud", "template": "UI/CoinHud"},
        canvas,
    ]}


def write(rel, doc):
    path = os.path.join(ROOT, "assets", rel)
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")
    os.replace(tmp, path)


def main():
    write("UI/ShopItemView.json", item_view())
    write("UI/ShopTabBtnView.json", tab_btn_view())
    write("UI/ShopTabContentsView.json", tab_contents_view())
    write("Scenes/Shop.json", shop_scene())


if __name__ == "__main__":
    main()
