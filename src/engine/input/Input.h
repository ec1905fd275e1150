// What game code reads about the player's input this frame: the pointer (mouse
// or first finger), touches, keys, the "Horizontal"/"Vertical" axes and the
// screen size. Everything reads the current engine's InputDevice; with no
// engine every call reads as "nothing pressed".
//
// Pointer claiming: when the UI event system has given this frame's pointer to
// a UI element it calls ClaimPointer(). For the rest of that frame
// GetMouseButtonDown, GetMouseButton and GetMouseButtonUp read false for every
// button, so a tap on a button does not also steer the player. mousePosition,
// touches, keys and axes are not affected; the UI itself reads InputDevice.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

class Input {
  public:
    // Button 0 is the primary pointer: the left mouse button or the first finger.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // Pixels, origin bottom-left, z always 0.
    static glm::vec3 mousePosition();

    static int touchCount();
    // Touch i of this frame (0 <= i < touchCount()); a logged error and an
    // empty touch (finger -1, phase Canceled) otherwise.
    static Touch GetTouch(int index);
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // "Horizontal": left arrow / A against right arrow / D; "Vertical": down
    // arrow / S against up arrow / W. GetAxis eases at 3 units per second,
    // GetAxisRaw is -1, 0 or 1. An unknown name reads 0 (logged once).
    static float GetAxis(const std::string& axisName);
    static float GetAxisRaw(const std::string& axisName);

    // 1080 x 1920 (portrait) until the front end or a test says otherwise.
    static int screenWidth();
    static int screenHeight();

    static void ClaimPointer();
    static bool IsPointerClaimed();
};

}  // namespace engine
