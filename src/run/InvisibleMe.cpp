/*
 * Counts engine time from each enable and deactivates the object at deathtimer; the reset in
 * OnEnable gives every reuse the full time.
 */
#include "run/InvisibleMe.h"

#include "engine/Reflect.h"
#include "engine/Time.h"

ENGINE_REGISTER_TYPE(Kestrun::InvisibleMe, "Kestrun::InvisibleMe") {
    type.Field("timer", &Kestrun::InvisibleMe::timer).Field("deathtimer", &Kestrun::InvisibleMe::deathtimer);
}

namespace Kestrun {

void InvisibleMe::OnEnable() {
    timer = 0.f;
}

void InvisibleMe::Update() {
    timer += engine::Time::DeltaTime();
    if (timer >= deathtimer) gameObject()->SetActive(false);
}

}  // namespace Kestrun
