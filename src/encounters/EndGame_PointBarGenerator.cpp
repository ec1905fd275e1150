/*
 * Builds the end-game row when the scene starts: it clears the children already placed under this
 * object, then makes count copies of the bar template spaced along local z. Each copy that has the
 * bar component gets its multiplier, and its colour from the gradient if it has a cube.
 */
#include "encounters/EndGame_PointBarGenerator.h"

#include <cmath>
#include <vector>

#include "encounters/EndGame_PointBar.h"
#include "encounters/SO_StageConfigData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ObjectApi.h"
#include "engine/Reflect.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "run/BattleManager.h"

ENGINE_REGISTER_TYPE(Kestrun::EndGame_PointBarGenerator, "Kestrun::EndGame_PointBarGenerator") {
    using G = Kestrun::EndGame_PointBarGenerator;
    type.Field("gradient", &G::gradient).Field("count", &G::count).Field("barIntervalZ", &G::barIntervalZ);
}

namespace Kestrun {

float EndGame_PointBarGenerator::MultiplierOf(int32_t i, int32_t count, float maxMult) {
    // A single bar gets the full maximum; this also avoids dividing by zero below.
    if (count <= 1) return maxMult;
    // Even steps from 1 to the maximum. Four bars up to 2 give 1, 1.333, 1.667 and 2, which the
    // cut turns into 1, 1.3, 1.6 and 2.
    const float step = (maxMult - 1.f) / static_cast<float>(count - 1);
    const float v = step * static_cast<float>(i) + 1.f;
    // Cut to one decimal; the small allowance keeps a value stored just below
    // its decimal (1.1 as 1.0999999) from dropping a whole tenth.
    return static_cast<float>(std::trunc(static_cast<double>(v) * 10.0 + 0.001) / 10.0);
}

void EndGame_PointBarGenerator::Start() {
    engine::Transform* me = transform();
    // The children are listed before any is destroyed, so removal cannot disturb the walk by
    // index.
    std::vector<engine::GameObject*> placed;
    for (size_t c = 0; c < me->childCount(); ++c) placed.push_back(me->GetChild(c)->gameObject());
    for (engine::GameObject* go : placed) engine::Destroy(go);

    engine::GameObject* bar = engine::Resources::LoadTemplate(kBarTemplatePath);
    if (!bar) {
        // The flag is shared by all generators, so the missing template is logged once per
        // process.
        static bool reported = false;
        if (!reported) {
            reported = true;
            engine::Log::Error(std::string("[EndGame_PointBarGenerator] 포인트 바 프리팹이 없습니다: ") +
                               kBarTemplatePath);
        }
        return;
    }
    if (count <= 0) return;
    BattleManager* bm = BattleManager::Find();
    // Without a battle manager, the default of a fresh configuration object is used.
    const float maxMult = bm ? bm->config().endGameMaxMult_Dia : SO_StageConfigData{}.endGameMaxMult_Dia;
    for (int32_t i = 0; i < count; ++i) {
        engine::GameObject* copy = engine::Instantiate(bar, me, false);
        if (!copy) continue;
        copy->transform()->SetLocalPosition({0.f, 0.f, barIntervalZ * static_cast<float>(i)});
        copy->transform()->SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
        EndGame_PointBar* pb = copy->GetComponent<EndGame_PointBar>();
        if (!pb) continue;
        // Dividing by count means the gradient's end is not reached: the last of ten bars samples
        // 0.9.
        if (pb->cube) pb->InitCubeColor(gradient.Evaluate(static_cast<float>(i) / static_cast<float>(count)));
        pb->SetMultiplyValue(MultiplierOf(i, count, maxMult));
    }
}

}  // namespace Kestrun
