/*
 * Turns the polled state of mouse button 0 into down, move and up callbacks, at most one per Poll;
 * while held, move fires on each Poll even if the pointer rests.
 */
#include "kit/util/SimpleMouseInput.h"

#include "engine/input/Input.h"

namespace Quillnest::Util {

void SimpleMouseInput::Init(Handler onMouseDown, Handler onMouseMove, Handler onMouseUp) {
    _onMouseDown = std::move(onMouseDown);
    _onMouseMove = std::move(onMouseMove);
    _onMouseUp = std::move(onMouseUp);
    // A press under way is forgotten: no up call follows, and only a new button-down starts again.
    IsPressed = false;
}

void SimpleMouseInput::Poll() {
    const Handler* picked = nullptr;
    if (!IsPressed) {
        if (!engine::Input::GetMouseButtonDown(0)) return;
        IsPressed = true;
        picked = &_onMouseDown;
    } else if (engine::Input::GetMouseButton(0)) {
        picked = &_onMouseMove;
    } else {
        IsPressed = false;
        picked = &_onMouseUp;
    }
    LastMousePosition = engine::Input::mousePosition();
    // A copy: the handler may Init() this object again while it runs.
    const Handler handler = *picked;
    if (handler) handler(LastMousePosition);
}

}  // namespace Quillnest::Util
