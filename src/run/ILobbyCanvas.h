// What the battle manager needs from the lobby canvas, and nothing more. The
// lobby's root view (LobbyUIMain, in the screens layer above the run)
// implements it; the run never includes the screens. The lobby in turn reaches
// the run only through the handlers it is given here and the battle manager's
// public operations and events.
//
// Held as the scene's reference to the canvas component, read through
// dynamic_cast<ILobbyCanvas*>: a scene whose lobby component does not
// implement it is treated as a scene without a lobby.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Kestrun {

class ILobbyCanvas {
  public:
    virtual ~ILobbyCanvas() = default;

    // Once, when the game scene starts, after the lobby has been shown.
    // onPlayIngame: the play area was touched. onChangeSkinColor: the colour
    // wheel settled on a new colour (its id).
    virtual void Init(std::function<void()> onPlayIngame, std::function<void(int32_t)> onChangeSkinColor) = 0;
    // Shows or hides the lobby's menus together (not its top bar or result view).
    virtual void SetVisibleLobbyUI(bool visible) = 0;
    // The stage label, already localised and formatted.
    virtual void SetStageNumber(const std::string& text) = 0;
    // The result screen at the end of a run.
    virtual void ShowResultView(bool isBossDefeated) = 0;

  protected:
    ILobbyCanvas() = default;
    ILobbyCanvas(const ILobbyCanvas&) = default;
    ILobbyCanvas& operator=(const ILobbyCanvas&) = default;
};

}  // namespace Kestrun
