// Base of a popup window: Pop() shows it over what is open, Close() takes it
// off the popup stack, tells its listeners and (usually) hides it.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"

namespace Kestrun {

class BasePopup : public engine::Component {
  public:
    bool disappearWhenClose = true;
    engine::VoidEvent OnClose;

    virtual void Pop();
    virtual void Close();

    // How a popup plays its click: the sound manager installs itself here
    // (clip name, volume). Without one the popup closes silently.
    static void SetClickSoundPlayer(std::function<void(const std::string&, float)> player);
    static constexpr const char* kCloseClickSound = "UI_Click_Negative2";

  private:
    static std::function<void(const std::string&, float)>& ClickSoundPlayer();
};

}  // namespace Kestrun
