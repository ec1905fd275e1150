// The stack of open popups. The back key closes the top one, or opens the
// default popup when none is open. The stack holds weak handles: a popup that
// was destroyed is simply skipped and dropped.
#pragma once

#include <vector>

#include "engine/Ref.h"
#include "kit/MonoSingleton.h"
#include "presentation/BasePopup.h"

namespace Kestrun {

class PopupManager : public MonoSingleton<PopupManager> {
  public:
    static void ClosePopup();
    // Pushes the popup (hiding the one below unless it is an overlay) and
    // returns the number of open popups + 10, a display depth for the caller.
    static int RegistPopup(BasePopup* popup, bool isOverlay);
    static void UnregistLastPopup(BasePopup* popup);
    static void ClosePopupTo(BasePopup* target);
    static void ClosePopupTo_Include(BasePopup* target);
    static void CloseAll();
    static void ResetWithDefaultPopup(BasePopup* defaultPopup);
    static void PrintPopupList();

    static size_t OpenCount();
    static BasePopup* Top();

    static std::vector<engine::Ref<BasePopup>> popupList;  // bottom to top
    static engine::Ref<BasePopup> defaultPopup;

  protected:
    void Update() override;

  private:
    static void DropDestroyed();
    static bool IsOpen(BasePopup* popup);
};

}  // namespace Kestrun
