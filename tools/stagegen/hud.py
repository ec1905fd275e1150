"""The run's heads-up display: writes the view template UI/BattleUIMain (stage
label, diamond counter, developer stage panel and the dormant result panel)
and places it in the game scene. Called from make_stage.py."""


def _helpers():
    # Imported here, not at the top: make_stage imports this module first.
    import make_stage
    return make_stage


def _button(ms, name, rect_, label, color, label_size=52):
    return ms.node(name, comps=[rect_, ms.comp("engine::Image", color=color), ms.comp("engine::Button")],
                   children=[ms.node("Label", comps=[ms.rect((0, 0), (1, 1), (0, 0), (0, 0)),
                                                     ms.text(label, label_size)])])


def _run_hud(ms):
    return ms.node("RunHud", active=False, comps=[ms.rect((0, 1), (1, 1), (0, -300), (-60, 150))], children=[
        ms.node("Stage", comps=[ms.rect((0, 0), (0.5, 1), (0, 0), (-20, 0)), ms.comp("engine::Image", color="#1B2A4ACC")],
                children=[ms.node("Text", comps=[ms.rect((0, 0), (1, 1), (0, 0), (-30, -20)),
                                                 ms.text("STAGE  1", 60, "#FFFFFF")])]),
        ms.node("Dia", comps=[ms.rect((0.5, 0), (1, 1), (0, 0), (-20, 0)), ms.comp("engine::Image", color="#1B2A4ACC")],
                children=[ms.node("Icon", comps=[ms.rect((0, 0.5), (0, 0.5), (70, 0), (70, 70)),
                                                 ms.comp("engine::Image", color="#4FD8FF")]),
                          ms.node("Text", comps=[ms.rect((0, 0), (1, 1), (40, 0), (-110, -20)),
                                                 ms.text("0", 60, "#FFD23C")])])])


def _cheat_panel(ms):
    # One compact row at the bottom, between the banner strip and the lobby's
    # upgrade buttons, so it covers nothing the player uses.
    def at(x, width):
        return ms.rect((0, 0.5), (0, 0.5), (x, 0), (width, 90))

    return ms.node("StageCheat", active=False, comps=[ms.rect((0, 0), (1, 0), (0, 232), (-60, 110)),
                                                      ms.comp("engine::Image", color="#3A1B4ACC")], children=[
        ms.node("Caption", comps=[at(105, 190), ms.text("DEV STAGE", 32, "#FFB4FF")]),
        ms.node("StageInput", comps=[at(310, 200), ms.comp("engine::Image", color="#FFFFFF"),
                                     ms.comp("engine::InputField", contentType="IntegerNumber", characterLimit=4,
                                             textComponent={"ref": "StageCheat/StageInput/Text",
                                                            "component": "engine::Text"})],
                children=[ms.node("Text", comps=[ms.rect((0, 0), (1, 1), (0, 0), (-20, 0)),
                                                 ms.text("", 50, "#1B2A4A")])]),
        _button(ms, "Go", at(510, 180), "GO", "#6A3AD0", 46),
        _button(ms, "Prev", at(700, 150), "-1", "#6A3AD0", 46),
        _button(ms, "Next", at(865, 150), "+1", "#6A3AD0", 46)])


def _result_panel(ms):
    def row(name, y, caption):
        return ms.node(name, comps=[ms.rect((0, 1), (1, 1), (0, y), (-80, 110))], children=[
            ms.node("Caption", comps=[ms.rect((0, 0), (0.6, 1), (0, 0), (0, 0)), ms.text(caption, 56, "#FFFFFF", "Left")]),
            ms.node("Value", comps=[ms.rect((0.6, 0), (1, 1), (0, 0), (0, 0)), ms.text("0", 64, "#FFD23C", "Right")])])

    return ms.node("Result", active=False, comps=[ms.rect((0.08, 0.3), (0.92, 0.7), (0, 0), (0, 0)),
                                                  ms.comp("engine::Image", color="#1B2A4AE6")], children=[
        row("Bonus", -110, "BONUS"),
        row("Boss", -240, "BOSS"),
        ms.node("NextPrompt", active=False, comps=[ms.rect((0, 0), (1, 0), (0, 330), (0, 70)),
                                                   ms.text("NEXT STAGE", 44, "#FFFFFF")]),
        ms.node("Ads", active=False, comps=[ms.rect((0.5, 0), (0.5, 0), (0, 220), (560, 130)),
                                            ms.comp("engine::Image", color="#2FAE4A"), ms.comp("engine::Button")],
                children=[ms.node("Amount", comps=[ms.rect((0, 0), (1, 1), (0, 0), (-30, 0)),
                                                   ms.text("0", 60, "#FFFFFF")])]),
        _button(ms, "Next", ms.rect((0.5, 0), (0.5, 0), (0, 80), (400, 100)), "NEXT", "#6A7A9A", 48)])


def view_template():
    ms = _helpers()

    def ref(path, component=None):
        r = {"ref": path}
        if component:
            r["component"] = component
        return r

    root = ms.node("BattleUIMain", comps=[
        ms.comp("engine::RectTransform"),
        ms.comp("engine::Canvas", renderMode="ScreenSpaceOverlay", sortingOrder=20),
        ms.comp("engine::CanvasScaler", uiScaleMode="ScaleWithScreenSize", referenceResolution=[1080, 1920],
                screenMatchMode="Expand"),
        ms.comp("Kestrun::BattleUIManager",
                GO_RunHud=ref("RunHud"),
                stageNumText=ref("RunHud/Stage/Text", "engine::Text"),
                totalDiaCountText=ref("RunHud/Dia/Text", "engine::Text"),
                _stageCheatObj=ref("StageCheat"),
                _cheat_StageInputField=ref("StageCheat/StageInput", "engine::InputField"),
                BTN_CheatGoLevel=ref("StageCheat/Go", "engine::Button"),
                BTN_CheatPrevLevel=ref("StageCheat/Prev", "engine::Button"),
                BTN_CheatNextLevel=ref("StageCheat/Next", "engine::Button"),
                resultPanel=ref("Result"),
                bonusDiaCountText=ref("Result/Bonus/Value", "engine::Text"),
                bossDiaCountText=ref("Result/Boss/Value", "engine::Text"),
                goToNextStageText=ref("Result/NextPrompt"),
                BTN_Ads=ref("Result/Ads", "engine::Button"),
                BTN_NextStage=ref("Result/Next", "engine::Button"),
                TMP_AdsCoinAmount=ref("Result/Ads/Amount", "engine::Text"))],
        children=[_run_hud(ms), _cheat_panel(ms), _result_panel(ms)])
    ms.write("UI/BattleUIMain.json", root)


def add_to_scene(objects):
    """Writes the view template and appends its instance to the scene's objects."""
    view_template()
    objects.append({"name": "BattleUIMain", "template": "UI/BattleUIMain"})
