// One registered click-event receiver for the whole program (the view that
// editor-made controls report to). The slot is weak: a destroyed view reads
// as none.
#pragma once

#include "kit/ui/UIBase.h"

namespace Quillnest::UIv2 {

class AssignHelper {
  public:
    // False (with a log line) for a missing view or one without an object.
    static bool MountUI(UIBase* script);
    // Clears the slot when it holds this view.
    static void UnmountUI(UIBase* script);
    static IClickEventable* mountedScript();

  private:
    static engine::Ref<UIBase> _mountedScript;
};

}  // namespace Quillnest::UIv2
