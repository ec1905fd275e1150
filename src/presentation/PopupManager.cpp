/*
 * Keeps the open popups in one static vector and acts on its last live entry. A popup enters
 * through RegistPopup, which may hide the one below, and a live one leaves through
 * UnregistLastPopup, which shows the new top again. Closing is left to the popup itself: the
 * manager calls Close and then compares entry counts to see whether it left.
 */
#include "presentation/PopupManager.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/input/Input.h"

ENGINE_REGISTER_TYPE(Kestrun::PopupManager, "Kestrun::PopupManager") {}

namespace Kestrun {

std::vector<engine::Ref<BasePopup>> PopupManager::popupList;
engine::Ref<BasePopup> PopupManager::defaultPopup;

void PopupManager::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) ClosePopup();
}

void PopupManager::DropDestroyed() {
    popupList.erase(std::remove_if(popupList.begin(), popupList.end(), [](const auto& p) { return !p; }),
                    popupList.end());
}

bool PopupManager::IsOpen(BasePopup* popup) {
    return std::any_of(popupList.begin(), popupList.end(),
                       [popup](const auto& p) { return p.Get() == popup; });
}

size_t PopupManager::OpenCount() {
    DropDestroyed();
    return popupList.size();
}

BasePopup* PopupManager::Top() {
    DropDestroyed();
    return popupList.empty() ? nullptr : popupList.back().Get();
}

void PopupManager::ClosePopup() {
    if (BasePopup* top = Top()) {
        top->Close();
    } else if (BasePopup* fallback = defaultPopup.Get()) {
        fallback->Pop();
    }
}

int PopupManager::RegistPopup(BasePopup* popup, bool isOverlay) {
    // A null popup changes nothing but still gets a depth: with two popups open the answer is 12.
    if (!popup) return static_cast<int>(OpenCount()) + 10;
    BasePopup* top = Top();
    // Registering the popup that is already on top adds no second entry and hides nothing; it gets
    // its present depth back.
    if (top != popup) {
        if (!isOverlay && top) top->gameObject()->SetActive(false);
        popupList.emplace_back(popup);
    }
    return static_cast<int>(popupList.size()) + 10;
}

void PopupManager::UnregistLastPopup(BasePopup* popup) {
    BasePopup* top = Top();
    if (!top) return;
    if (top != popup) {
        engine::Log::Error(
            std::string("!!UnregistLastPopup : LastPopup is not same as current closing popup!!!:") +
            (popup ? popup->gameObject()->name() : std::string("null")));
    }
    // The popup that closes leaves the stack wherever it stands; one that is
    // not open takes nothing else with it.
    auto it = std::find_if(popupList.rbegin(), popupList.rend(),
                           [popup](const auto& p) { return p.Get() == popup; });
    // The search runs from the top down, so of two entries for one popup the upper one goes. A
    // reverse iterator's base() points one element past it, so stepping on by one first gives the
    // forward iterator of the same element.
    if (it != popupList.rend()) popupList.erase(std::next(it).base());
    if (BasePopup* newTop = Top()) newTop->gameObject()->SetActive(true);
}

void PopupManager::ClosePopupTo(BasePopup* target) {
    if (!target || !IsOpen(target)) return;
    while (BasePopup* top = Top()) {
        if (top == target) break;
        const size_t before = popupList.size();
        top->Close();
        if (OpenCount() >= before) break;  // a popup that would not leave ends the walk
    }
}

void PopupManager::ClosePopupTo_Include(BasePopup* target) {
    if (!target || !IsOpen(target)) return;
    ClosePopupTo(target);
    // The walk above can stop early at a popup that stayed open, so the target closes only if it
    // really came to the top.
    if (Top() == target) target->Close();
}

void PopupManager::CloseAll() {
    while (BasePopup* top = Top()) {
        const size_t before = popupList.size();
        top->Close();
        // Without this check a popup that stays registered after Close would be the top again on
        // each pass and the loop would never end.
        if (OpenCount() >= before) break;
    }
}

void PopupManager::ResetWithDefaultPopup(BasePopup* popup) {
    // Only the handles are forgotten; the popups themselves are neither closed nor hidden here.
    popupList.clear();
    defaultPopup = popup;
}

void PopupManager::PrintPopupList() {
    DropDestroyed();
    for (size_t i = 0; i < popupList.size(); ++i)
        engine::Log::Error(std::to_string(i) + ":" + popupList[i]->gameObject()->name());
}

}  // namespace Kestrun
