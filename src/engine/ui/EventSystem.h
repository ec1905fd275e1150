// Gives the primary pointer to the UI before the game sees it. Each frame,
// right after input is polled, it finds the top-most raycast-target graphic
// under the pointer (higher canvas sortingOrder first, then later in the
// hierarchy) and routes down, up, click and drag to the handlers above it.
// While a press that began on the UI lasts, the pointer is claimed, so game
// code reading engine::Input sees no press. Canvases are laid out in the
// LateUpdate phase. One per engine (Engine::Service), brought up by canvases.
#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Engine;
class GameObject;
class Graphic;

class EventSystem {
  public:
    // Pixels the pointer must move from the press before a drag begins.
    float dragThreshold = 10.f;

    explicit EventSystem(Engine& engine);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The engine's event system, or null without an engine.
    static EventSystem* current();
    // Whether the pointer is over a UI element that takes the pointer.
    static bool IsPointerOverGameObject();

    // The top-most graphic that takes the pointer at a screen point, or null.
    Graphic* RaycastTop(glm::vec2 screenPoint) const;

    // A whole press and release at a screen point, routed exactly as the
    // player's would be (for tests and the autoplay bot). False when nothing
    // takes the pointer there.
    bool Press(glm::vec2 screenPoint);

    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    void SetSelectedGameObject(GameObject* object);

    // Lays out every enabled canvas and brings its Transforms up to date.
    static void UpdateCanvases();

  private:
    void Process();
    void BeginPress(GameObject* hit, glm::vec2 position);
    void MovePress(glm::vec2 position);
    void EndPress(GameObject* hit, glm::vec2 position);

    Engine& engine_;
    int inputSystem_ = 0;
    int layoutSystem_ = 0;

    bool pressing_ = false;
    bool dragging_ = false;
    bool clickCancelled_ = false;
    PointerEventData data_;
    Ref<Component> downHandler_, clickHandler_, dragHandler_;
    Ref<GameObject> selected_;
    int overFrame_ = -1;
    bool pointerOver_ = false;
};

}  // namespace engine
