// Heads a row of items (usually diamonds): copies of the placed item, or the
// tail template for the last one, laid out along the line shape at start.
#pragma once

#include <cstdint>
#include "encounters/E_LineShape.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace Kestrun {

class ItemDuplicator : public engine::Component {
  public:
    bool done_Duplicate = false;
    engine::Ref<engine::GameObject> tailItemPrefab;
    int32_t count = 1;
    E_LineShape lineShape = E_LineShape::STRAIGHT;
    float lineCurve_Amplitude = 1.f;
    float lineCurve_WaveLength = 1.f;
    float _basicInterval = 3.5f;
    float lineCurve_WaveLength_Hori = 1.f;

    float basicInterval() const { return _basicInterval; }
    void DoneDuplicate() { done_Duplicate = true; }
    void Start() override;
};

}  // namespace Kestrun
