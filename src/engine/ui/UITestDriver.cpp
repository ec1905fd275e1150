/*
 * Finds an object by its path and presses its button through the event system at the centre of its
 * screen rectangle. Canvases are updated before that rectangle is read and the raycast made, and
 * the press goes ahead only if the topmost graphic there belongs to the button.
 */
#include "engine/ui/UITestDriver.h"

#include <string>

#include "engine/Log.h"
#include "engine/ObjectApi.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

GameObject* FindByPath(std::string_view path) {
    const size_t slash = path.find('/');
    // Without a slash this is the whole path, which then names the root itself.
    // "Canvas/Lobby/BTN_Play" splits into "Canvas" and "Lobby/BTN_Play".
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (GameObject* root : AllRootObjects()) {
        if (root->name() != rootName) continue;
        Transform* t = rest.empty() ? root->transform() : root->transform()->Find(rest);
        // Several roots may share a name, so a missing or inactive match moves on to the next
        // root.
        if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    return nullptr;
}

bool PressButton(std::string_view path) {
    const std::string where(path);
    GameObject* go = FindByPath(path);
    if (!go) {
        Log::Warning("[ui::PressButton] no active object at " + where);
        return false;
    }
    Button* button = go->GetComponent<Button>();
    RectTransform* rt = go->GetComponent<RectTransform>();
    if (!button || !rt || !button->IsInteractable()) {
        Log::Warning("[ui::PressButton] no interactable button at " + where);
        return false;
    }
    EventSystem* es = EventSystem::current();
    if (!es) return false;
    EventSystem::UpdateCanvases();
    const Rect screen = rt->screenRect();
    const glm::vec2 centre = screen.center();
    // Only what the player could touch: the button must be what the pointer hits there.
    Graphic* top = es->RaycastTop(centre);
    bool reachesButton = false;
    // The graphic hit may be a child of the button, such as its label, so the walk goes up through
    // the parents.
    for (Transform* t = top ? top->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == go) reachesButton = true;
    if (!reachesButton) {
        Log::Warning("[ui::PressButton] something covers " + where +
                     (top ? " (hit: " + top->gameObject()->name() + ")" : std::string(" (nothing hit)")));
        return false;
    }
    return es->Press(centre);
}

}  // namespace engine::ui
