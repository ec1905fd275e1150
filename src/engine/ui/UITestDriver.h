// Presses UI by object path, the way a player's finger would, so tests and
// the autoplay bot can drive screens: "Canvas/Lobby/BTN_Play" names a root
// object of a loaded scene and the path below it.
#pragma once

#include <string_view>

namespace engine {

class GameObject;

namespace ui {

// The active object at `path` in the loaded scenes, or null.
GameObject* FindByPath(std::string_view path);

// Presses and releases the pointer at the centre of the button at `path`.
// False (with a log line) when there is no such active object, it has no
// interactable button, or something else covers its centre.
bool PressButton(std::string_view path);

}  // namespace ui
}  // namespace engine
