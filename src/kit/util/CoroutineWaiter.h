// A flag one frame-stepped routine waits on until another part of the game
// signals it. Each Signal() releases one waiting routine and re-arms the flag,
// so two routines waiting on one flag are let through one signal at a time.
// A routine from Wait() may outlive the waiter safely: they share the flag.
#pragma once

#include <memory>

#include "engine/Routine.h"

namespace Quillnest::Util {

class CoroutineWaiter {
  public:
    // Checks the flag every frame, the first time at once; ends (re-arming
    // the flag) the first time it finds it cleared.
    engine::Routine Wait();
    void Signal() { *_isWait = false; }
    bool IsWaiting() const { return *_isWait; }

  private:
    std::shared_ptr<bool> _isWait = std::make_shared<bool>(true);
};

}  // namespace Quillnest::Util
