/*
 * Lays out a row of items by copying the placed object itself, with an optional separate template
 * for the last place. Start runs the build once, puts the copies beside the original under the
 * same parent, and marks itself and its copies as done.
 */
#include "encounters/ItemDuplicator.h"

#include "engine/GameObject.h"
#include "engine/ObjectApi.h"
#include "engine/Reflect.h"
#include "engine/Transform.h"

ENGINE_REGISTER_TYPE(Kestrun::ItemDuplicator, "Kestrun::ItemDuplicator") {
    using D = Kestrun::ItemDuplicator;
    type.Field("done_Duplicate", &D::done_Duplicate)
        .Field("tailItemPrefab", &D::tailItemPrefab)
        .Field("count", &D::count)
        .Field("lineShape", &D::lineShape)
        .Field("lineCurve_Amplitude", &D::lineCurve_Amplitude)
        .Field("lineCurve_WaveLength", &D::lineCurve_WaveLength)
        .Field("_basicInterval", &D::_basicInterval)
        .Field("lineCurve_WaveLength_Hori", &D::lineCurve_WaveLength_Hori);
}

namespace Kestrun {

void ItemDuplicator::Start() {
    if (done_Duplicate) return;
    engine::Transform* parent = transform()->parent();
    // A duplicator under another one never builds.
    if (parent && parent->gameObject()->GetComponent<ItemDuplicator>()) return;
    const RowLine line{lineShape, lineCurve_Amplitude, lineCurve_WaveLength, lineCurve_WaveLength_Hori,
                       basicInterval()};
    const glm::vec3 origin = transform()->position();
    engine::GameObject* tail = tailItemPrefab.Get();
    for (int32_t i = 1; i < count; ++i) {
        // The original is member 0: with a count of 4, members 1 and 2 are copies and member 3 is
        // the tail, or a third copy when no tail is set.
        const engine::GameObject* tmpl = (i == count - 1 && tail) ? tail : gameObject();
        engine::GameObject* copy =
            engine::Instantiate(tmpl, glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f), nullptr);
        if (!copy) continue;
        if (auto p = RowMemberPosition(line, origin, i)) copy->transform()->SetPosition(*p);
        copy->transform()->SetParent(parent, true);
        // A copy inherits this row's count, so unmarked it could go on to build a row of its own.
        if (auto* dup = copy->GetComponent<ItemDuplicator>()) dup->DoneDuplicate();
    }
    DoneDuplicate();
}

}  // namespace Kestrun
