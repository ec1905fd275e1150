// The per-engine input state behind engine::Input, and the one way input gets
// in: the front end, the tests and the autoplay bot all inject pointer, touch
// and key events here. Injected events queue up and are applied in the next
// frame's Input phase, so "went down this frame" means exactly one frame.
//
// The UI event system reads the raw state (Button*, touches) and calls
// ClaimPointer() when a UI element takes the frame's pointer; to do that before
// game code runs it should add its own Input-phase system after the device
// exists (touch Engine::Service<InputDevice>() first).
#pragma once

#include <array>
#include <bitset>
#include <string>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/input/VirtualAxis.h"

namespace engine {

class Engine;

class InputDevice {
  public:
    static constexpr int kMouseButtonCount = 3;  // 0 primary, 1 secondary, 2 middle
    static constexpr int kDefaultScreenWidth = 1080;
    static constexpr int kDefaultScreenHeight = 1920;

    explicit InputDevice(Engine& engine);
    ~InputDevice();
    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;

    // ---- injection (applied at the next Input phase, in order) ----------
    // Positions are pixels with the origin at the bottom-left of the screen.
    void PressPointer(glm::vec2 position, int button = 0);
    void MovePointer(glm::vec2 position);
    void ReleasePointer(glm::vec2 position, int button = 0);
    // The first finger down while no other is down is the primary pointer:
    // it presses, drags and releases mouse button 0 as well.
    void BeginTouch(int fingerId, glm::vec2 position);
    void MoveTouch(int fingerId, glm::vec2 position);
    void EndTouch(int fingerId, glm::vec2 position);
    void CancelTouch(int fingerId);
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    // Releases every held button, key and finger (the window lost focus).
    void ReleaseAll();
    // Takes effect at once: the size is not an event a frame must observe.
    void SetScreenSize(int width, int height);

    // The Input phase: applies queued events and advances the axes.
    void Poll(float unscaledDeltaSeconds);

    // ---- raw frame state (never hidden by a claim) ----------------------
    bool ButtonDown(int button) const;
    bool ButtonHeld(int button) const;
    bool ButtonUp(int button) const;
    glm::vec2 pointerPosition() const { return pointer_; }
    const std::vector<Touch>& touches() const { return touches_; }
    bool KeyDown(KeyCode key) const { return Valid(key) && keyDown_[Index(key)]; }
    bool KeyHeld(KeyCode key) const { return Valid(key) && keyHeld_[Index(key)]; }
    bool KeyUp(KeyCode key) const { return Valid(key) && keyUp_[Index(key)]; }
    // Axis by name ("Horizontal", "Vertical"); false for an unknown name.
    bool ReadAxis(const std::string& name, bool raw, float& out) const;
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

    bool multiTouchEnabled() const { return multiTouchEnabled_; }
    void SetMultiTouchEnabled(bool enabled) { multiTouchEnabled_ = enabled; }

    // Pointer claiming, for the current frame only (cleared by the next poll).
    void ClaimPointer() { claimed_ = true; }
    bool pointerClaimed() const { return claimed_; }

    // Logs one line the first time an unknown axis name is asked for.
    void ReportUnknownAxis(const std::string& name);

  private:
    enum class EventKind {
        PointerPress,
        PointerMove,
        PointerRelease,
        TouchBegin,
        TouchMove,
        TouchEnd,
        TouchCancel,
        KeyPress,
        KeyRelease,
        ReleaseAll
    };
    struct Event {
        EventKind kind;
        int code;  // button, finger id or key
        glm::vec2 position;
    };

    static bool Valid(KeyCode key) { return key > KeyCode::None && key < KeyCode::Count; }
    static size_t Index(KeyCode key) { return static_cast<size_t>(key); }
    static bool ValidButton(int button) { return button >= 0 && button < kMouseButtonCount; }

    void BeginFrame();
    // False when the event would undo a change made this frame; it then waits
    // for the next frame so neither change is lost.
    bool TryApply(const Event& e);
    bool ApplyTouch(const Event& e);
    bool SetButton(int button, bool held, glm::vec2 position);
    Touch* FindTouch(int fingerId);
    int AxisRaw(KeyCode negative, KeyCode negativeAlt, KeyCode positive, KeyCode positiveAlt) const;

    Engine& engine_;
    int systemId_ = 0;
    std::vector<Event> queue_;

    glm::vec2 pointer_{0.f};
    std::array<bool, kMouseButtonCount> buttonHeld_{}, buttonDown_{}, buttonUp_{};
    std::bitset<kKeyCodeCount> keyHeld_, keyDown_, keyUp_;
    std::vector<Touch> touches_;
    int primaryFinger_ = -1;  // the finger acting as button 0, or -1
    bool multiTouchEnabled_ = true;
    bool claimed_ = false;

    // Controls that changed state this frame (buttons, keys, fingers).
    std::vector<int> changedButtons_, changedKeys_, changedFingers_;

    VirtualAxis horizontal_, vertical_;
    std::unordered_set<std::string> reportedAxes_;
    int screenWidth_ = kDefaultScreenWidth;
    int screenHeight_ = kDefaultScreenHeight;
};

}  // namespace engine
