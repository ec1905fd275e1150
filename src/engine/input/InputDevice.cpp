/*
 * Collects injected input in a queue and turns it into per-frame state. Poll first clears last
 * frame's edges, then applies events in order until one has to wait for a later frame, and finally
 * advances the axes from the held keys. The event that stopped it and those behind it stay queued,
 * so a quick press and release shows up as a down frame followed by an up frame. Touches share
 * button 0 and the pointer position with the mouse through primaryFinger_.
 */
#include "engine/input/InputDevice.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

namespace {
bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}
// Lifted fingers stay in touches_ until the next BeginFrame, so finding one there does not mean it
// is down.
bool Active(const Touch& t) {
    return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
}
}  // namespace

InputDevice::InputDevice(Engine& engine) : engine_(engine) {
    // The callback captures this, so the destructor has to remove the system before the object
    // goes away.
    systemId_ = engine_.AddSystem(FramePhase::Input, [this] { Poll(Time::UnscaledDeltaTime()); });
}

InputDevice::~InputDevice() {
    engine_.RemoveSystem(systemId_);
}

// ---- injection -------------------------------------------------------------

void InputDevice::PressPointer(glm::vec2 position, int button) {
    // Checking here means queued button codes are in range, which SetButton relies on when it
    // indexes its arrays.
    if (!ValidButton(button)) {
        Log::Error("[InputDevice.PressPointer] no such mouse button: " + std::to_string(button));
        return;
    }
    queue_.push_back({EventKind::PointerPress, button, position});
}

void InputDevice::MovePointer(glm::vec2 position) {
    queue_.push_back({EventKind::PointerMove, 0, position});
}

void InputDevice::ReleasePointer(glm::vec2 position, int button) {
    if (!ValidButton(button)) {
        Log::Error("[InputDevice.ReleasePointer] no such mouse button: " + std::to_string(button));
        return;
    }
    queue_.push_back({EventKind::PointerRelease, button, position});
}

void InputDevice::BeginTouch(int fingerId, glm::vec2 position) {
    queue_.push_back({EventKind::TouchBegin, fingerId, position});
}
void InputDevice::MoveTouch(int fingerId, glm::vec2 position) {
    queue_.push_back({EventKind::TouchMove, fingerId, position});
}
void InputDevice::EndTouch(int fingerId, glm::vec2 position) {
    queue_.push_back({EventKind::TouchEnd, fingerId, position});
}
void InputDevice::CancelTouch(int fingerId) {
    queue_.push_back({EventKind::TouchCancel, fingerId, glm::vec2(0.f)});
}

void InputDevice::PressKey(KeyCode key) {
    if (!Valid(key)) {
        Log::Error("[InputDevice.PressKey] no such key: " + std::to_string(static_cast<int>(key)));
        return;
    }
    queue_.push_back({EventKind::KeyPress, static_cast<int>(key), glm::vec2(0.f)});
}

void InputDevice::ReleaseKey(KeyCode key) {
    if (!Valid(key)) {
        Log::Error("[InputDevice.ReleaseKey] no such key: " + std::to_string(static_cast<int>(key)));
        return;
    }
    queue_.push_back({EventKind::KeyRelease, static_cast<int>(key), glm::vec2(0.f)});
}

void InputDevice::ReleaseAll() {
    queue_.push_back({EventKind::ReleaseAll, 0, glm::vec2(0.f)});
}

void InputDevice::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("[InputDevice.SetScreenSize] screen size must be positive, got " + std::to_string(width) +
                   "x" + std::to_string(height) + "; keeping " + std::to_string(screenWidth_) + "x" +
                   std::to_string(screenHeight_));
        return;
    }
    screenWidth_ = width;
    screenHeight_ = height;
}

// ---- the Input phase -------------------------------------------------------

void InputDevice::Poll(float unscaledDeltaSeconds) {
    BeginFrame();
    size_t applied = 0;
    while (applied < queue_.size() && TryApply(queue_[applied])) ++applied;
    // Only the applied prefix goes. Press, release, press of one button queued together therefore
    // takes three polls, one change in each.
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(applied));

    using K = KeyCode;
    // Runs after the events so a key pressed this frame already counts. With D held from rest, a
    // 0.1 s frame takes the smoothed value from 0 to 0.3.
    horizontal_.Advance(AxisRaw(K::LeftArrow, K::A, K::RightArrow, K::D), unscaledDeltaSeconds);
    vertical_.Advance(AxisRaw(K::DownArrow, K::S, K::UpArrow, K::W), unscaledDeltaSeconds);
}

void InputDevice::BeginFrame() {
    buttonDown_.fill(false);
    buttonUp_.fill(false);
    keyDown_.reset();
    keyUp_.reset();
    claimed_ = false;
    changedButtons_.clear();
    changedKeys_.clear();
    changedFingers_.clear();
    // Ended fingers were shown for one frame; the rest start the frame at rest.
    touches_.erase(
        std::remove_if(touches_.begin(), touches_.end(), [](const Touch& t) { return !Active(t); }),
        touches_.end());
    // Must follow the removal above, or lifted fingers would turn Stationary and count as down
    // again.
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.f);
    }
}

bool InputDevice::SetButton(int button, bool held, glm::vec2 position) {
    if (buttonHeld_[button] == held) return true;  // nothing changes: a repeat
    // Returning false before changing any state lets the same event be tried again whole in the
    // next poll.
    if (Contains(changedButtons_, button)) return false;
    buttonHeld_[button] = held;
    (held ? buttonDown_ : buttonUp_)[button] = true;
    changedButtons_.push_back(button);
    // A repeated or postponed change does not get here, so it leaves the pointer where it was.
    pointer_ = position;
    return true;
}

bool InputDevice::TryApply(const Event& e) {
    switch (e.kind) {
        case EventKind::PointerPress:
        case EventKind::PointerRelease:
            return SetButton(e.code, e.kind == EventKind::PointerPress, e.position);
        case EventKind::PointerMove:
            pointer_ = e.position;
            return true;
        case EventKind::KeyPress:
        case EventKind::KeyRelease: {
            const bool held = e.kind == EventKind::KeyPress;
            const size_t i = static_cast<size_t>(e.code);
            if (keyHeld_[i] == held) return true;
            if (Contains(changedKeys_, e.code)) return false;
            keyHeld_[i] = held;
            (held ? keyDown_ : keyUp_)[i] = true;
            changedKeys_.push_back(e.code);
            return true;
        }
        case EventKind::ReleaseAll: {
            const bool anyChanged =
                !changedButtons_.empty() || !changedKeys_.empty() || !changedFingers_.empty();
            // Waiting for a frame with no changes yet guarantees that the SetButton calls below
            // are not refused, so their results need no check.
            if (anyChanged) return false;
            for (int b = 0; b < kMouseButtonCount; ++b) SetButton(b, false, pointer_);
            for (size_t k = 0; k < keyHeld_.size(); ++k) {
                if (keyHeld_[k]) {
                    keyHeld_[k] = false;
                    keyUp_[k] = true;
                    // Recorded so that a press of the same key queued behind this event waits for
                    // the next frame and the release stays visible.
                    changedKeys_.push_back(static_cast<int>(k));
                }
            }
            for (Touch& t : touches_) {
                t.phase = TouchPhase::Canceled;
                changedFingers_.push_back(t.fingerId);
            }
            primaryFinger_ = -1;
            return true;
        }
        default:
            return ApplyTouch(e);
    }
}

// The result points into touches_ and is valid until that vector grows or shrinks; ApplyTouch adds
// an entry only when this found none.
Touch* InputDevice::FindTouch(int fingerId) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

bool InputDevice::ApplyTouch(const Event& e) {
    Touch* touch = FindTouch(e.code);
    switch (e.kind) {
        case EventKind::TouchBegin: {
            if (touch) {
                if (!Active(*touch)) return false;  // lifted this frame: down again next frame
                Log::Warning("[InputDevice.BeginTouch] finger " + std::to_string(e.code) +
                             " is already down");
                return true;
            }
            const bool anyActive = std::any_of(touches_.begin(), touches_.end(), Active);
            // With multi-touch off only the first finger counts; later ones are ignored
            // for as long as they stay down.
            if (anyActive && !multiTouchEnabled_) return true;
            // A finger still down is not promoted when the primary lifts. If finger 1 lifts while
            // 2 stays, finger 3 landing next is not primary either; all must lift first.
            const bool becomesPrimary = primaryFinger_ < 0 && !anyActive;
            // Button 0 may already have changed this frame, for instance by a mouse event; the
            // touch is then not added yet and the whole event is retried.
            if (becomesPrimary && !SetButton(0, true, e.position)) return false;
            if (becomesPrimary) primaryFinger_ = e.code;
            touches_.push_back({e.code, e.position, glm::vec2(0.f), TouchPhase::Began});
            changedFingers_.push_back(e.code);
            return true;
        }
        case EventKind::TouchMove: {
            if (!touch || !Active(*touch)) return true;  // unknown or ignored finger
            // Several moves in a frame add up: x going 10, 14, 20 gives 4 + 6 = 10.
            touch->deltaPosition += e.position - touch->position;
            touch->position = e.position;
            // A finger that landed this frame keeps Began even if it also moved, so its start is
            // not lost.
            if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
            if (e.code == primaryFinger_) pointer_ = e.position;
            return true;
        }
        case EventKind::TouchEnd:
        case EventKind::TouchCancel: {
            if (!touch || !Active(*touch)) return true;
            if (Contains(changedFingers_, e.code)) return false;  // began this frame: lift next frame
            const bool canceled = e.kind == EventKind::TouchCancel;
            // CancelTouch queues a zero position, so the last known one is used; otherwise the
            // pointer would jump to the corner.
            const glm::vec2 at = canceled ? touch->position : e.position;
            if (e.code == primaryFinger_) {
                // Comes before the touch is changed, so a refusal leaves it active for the retry.
                if (!SetButton(0, false, at)) return false;
                primaryFinger_ = -1;
            }
            touch->deltaPosition += at - touch->position;
            touch->position = at;
            touch->phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            changedFingers_.push_back(e.code);
            return true;
        }
        default:
            return true;
    }
}

// ---- reads -----------------------------------------------------------------

bool InputDevice::ButtonDown(int button) const {
    return ValidButton(button) && buttonDown_[button];
}
bool InputDevice::ButtonHeld(int button) const {
    return ValidButton(button) && buttonHeld_[button];
}
bool InputDevice::ButtonUp(int button) const {
    return ValidButton(button) && buttonUp_[button];
}

int InputDevice::AxisRaw(KeyCode negative, KeyCode negativeAlt, KeyCode positive, KeyCode positiveAlt) const {
    // Either key of a side counts once, and opposite sides cancel: A, left arrow and D held give 1
    // - 1 = 0.
    const int neg = (KeyHeld(negative) || KeyHeld(negativeAlt)) ? 1 : 0;
    const int pos = (KeyHeld(positive) || KeyHeld(positiveAlt)) ? 1 : 0;
    return pos - neg;
}

bool InputDevice::ReadAxis(const std::string& name, bool raw, float& out) const {
    const VirtualAxis* axis = name == "Horizontal" ? &horizontal_ : name == "Vertical" ? &vertical_ : nullptr;
    if (!axis) return false;
    out = raw ? static_cast<float>(axis->raw()) : axis->value();
    return true;
}

void InputDevice::ReportUnknownAxis(const std::string& name) {
    // insert reports true only for a name not yet in the set, so a query repeated each frame logs
    // once.
    if (reportedAxes_.insert(name).second)
        Log::Error("[Input.GetAxis] no input axis named \"" + name + "\" (known: Horizontal, Vertical)");
}

}  // namespace engine
