// Asks the store's review kit for its rating prompt: a two-step request whose
// outcome is only logged. Whether the player sees a prompt at all is the
// kit's decision. Each call stands alone.
#pragma once

#include <functional>
#include <memory>

#include "app/review/IReviewManager.h"

namespace Quillnest::Core {

class InappReview {
  public:
    using ManagerFactory = std::function<std::shared_ptr<IReviewManager>()>;

    static void Show();
    // The kit each Show talks to; empty restores the desktop review service.
    static void SetManagerFactory(ManagerFactory factory);
};

}  // namespace Quillnest::Core
