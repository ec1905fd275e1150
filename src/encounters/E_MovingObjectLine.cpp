/*
 * Moves the linked enemy along its local x axis as a repeating there-and-back wave. Start sizes
 * the rail and picks the starting point, Update advances the timer, and both turn time into a path
 * rate with RateAt and place the enemy with SetObjectPos.
 */
#include "encounters/E_MovingObjectLine.h"

#include <algorithm>
#include <cmath>

#include "encounters/Enemy.h"
#include "engine/GameObject.h"
#include "engine/Reflect.h"
#include "engine/Transform.h"
#include "run/TimeManager.h"

ENGINE_REGISTER_TYPE(Kestrun::E_MovingObjectLine, "Kestrun::E_MovingObjectLine") {
    using M = Kestrun::E_MovingObjectLine;
    type.Field("movingEnemyObject", &M::movingEnemyObject)
        .Field("greyLine", &M::greyLine)
        .Field("objectLength", &M::objectLength)
        .Field("moveRange", &M::moveRange)
        .Field("cycleTime", &M::cycleTime)
        .Field("startPosRate", &M::startPosRate)
        .Field("moveStartDir", &M::moveStartDir)
        .Field("timer", &M::timer);
}

namespace Kestrun {

float E_MovingObjectLine::RateAt(float t, float cycle) {
    // The negated test also catches a NaN cycle, which a plain "cycle <= 0" would let through.
    if (!(cycle > 0.f)) return 0.f;
    if (t < cycle * 0.5f) return 2.f * t / cycle;
    // The way back. With a cycle of 4, t = 1 gives 0.5, t = 2 gives 1, t = 3 gives 0.5 and t = 4
    // gives 0.
    return 1.f - (2.f * t - cycle) / cycle;
}

void E_MovingObjectLine::SetObjectPos(float rate) {
    Enemy* e = movingEnemyObject.Get();
    if (!e) return;
    engine::Transform* t = e->transform();
    glm::vec3 p = t->localPosition();
    switch (moveStartDir) {
        case E_DIR::LEFT:
            // The path is centred on local x = 0: a range of 4 runs from 2 at rate 0 to -2 at rate
            // 1. RIGHT mirrors this.
            p.x = moveRange * 0.5f - moveRange * rate;
            break;
        case E_DIR::RIGHT:
            p.x = moveRange * rate - moveRange * 0.5f;
            break;
        case E_DIR::UNKNOWN:
            return;
    }
    t->SetLocalPosition(p);
}

void E_MovingObjectLine::Start() {
    // With negative ranges raised to 0 here, Update can test for exactly 0.
    moveRange = std::max(0.f, moveRange);
    engine::GameObject* bar = greyLine.Get();
    if (moveRange > 0.f) {
        if (bar) {
            bar->SetActive(true);
            glm::vec3 s = bar->transform()->localScale();
            s.x = objectLength + moveRange - prettyGreyBarOffset;
            bar->transform()->SetLocalScale(s);
        }
        const float startRate = std::clamp(startPosRate, 0.f, 1.f);
        if (cycleTime > 0.f) {
            // With a cycle, startPosRate is a share of the cycle, not of the path: 0.75 of a 4
            // second cycle sets the timer to 3, which is halfway along on the way back.
            timer = cycleTime * startRate;
            // Start where the running wave will be, so the first frame does not jump.
            SetObjectPos(RateAt(timer, cycleTime));
        } else {
            // No cycle: the enemy stays where it starts.
            timer = 0.f;
            SetObjectPos(startRate);
        }
    } else {
        if (bar) bar->SetActive(false);
        // With no range the rate has no effect, and LEFT or RIGHT puts the enemy at x = 0.
        SetObjectPos(0.f);
        timer = 0.f;
    }
}

void E_MovingObjectLine::Update() {
    if (moveRange == 0.f || !(cycleTime > 0.f)) return;
    timer += TimeManager::deltaTime();
    // A long frame must not leave the timer past the cycle.
    if (timer > cycleTime) timer = std::fmod(timer, cycleTime);
    SetObjectPos(RateAt(timer, cycleTime));
}

}  // namespace Kestrun
