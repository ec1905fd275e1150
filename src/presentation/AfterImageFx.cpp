#include "presentation/AfterImageFx.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/CombineMeshes.h"
#include "engine/render/Graphics.h"

ENGINE_REGISTER_TYPE(Kestrun::Common::AfterImageFx, "Kestrun::Common::AfterImageFx") {
    using Kestrun::Common::AfterImageFx;
    type.Field("_originalMat", &AfterImageFx::_originalMat)
        .Field("_matPoolingCount", &AfterImageFx::_matPoolingCount)
        .Field("_creationsCount", &AfterImageFx::_creationsCount)
        .Field("_creationsInterval", &AfterImageFx::_creationsInterval)
        .Field("_leftTime", &AfterImageFx::_leftTime)
        .Field("_matPropertyName", &AfterImageFx::_matPropertyName)
        .Field("_matPropertyBeginColor", &AfterImageFx::_matPropertyBeginColor)
        .Field("_matPropertyFinishColor", &AfterImageFx::_matPropertyFinishColor)
        .Field("_skinnedRenderList", &AfterImageFx::_skinnedRenderList)
        .Field("_meshFilterList", &AfterImageFx::_meshFilterList);
}

namespace Kestrun::Common {

namespace {
float Now() {
    return static_cast<float>(engine::Time::ScaledTime());
}

// A negative or non-finite timing takes the component's own; should that be
// unusable too, a new component's. A NaN interval would never let the next
// capture come, a NaN or infinite lifetime never let a ghost go.
float UsableTiming(float requested, float own, float fallback) {
    if (std::isfinite(requested) && requested >= 0.f) return requested;
    if (std::isfinite(own) && own >= 0.f) return own;
    return fallback;
}
}  // namespace

void AfterImageFx::Start() {
    // A pool of none would leave nothing to hand out; one copy still works.
    const int poolSize = std::max(1, _matPoolingCount);
    _datas.reserve(static_cast<size_t>(poolSize));
    _matList.reserve(static_cast<size_t>(poolSize));
    _matPropertyID = engine::Material::PropertyToID(_matPropertyName);
    if (!_originalMat) engine::Log::Error("[AfterImageFx.Start] 잔상 머티리얼이 없습니다.");
    for (int i = 0; i < poolSize; ++i)
        _matList.push_back(_originalMat ? engine::Material::CopyOf(*_originalMat) : nullptr);
    _started = true;
}

void AfterImageFx::PlayCapture() {
    PlayCapture(_creationsCount, _creationsInterval, _leftTime);
}

void AfterImageFx::PlayCapture(int count, float interval, float leftTime) {
    if (!_started) return;
    if (_captureRoutine.IsRunning()) StopCoroutine(_captureRoutine);
    interval = UsableTiming(interval, _creationsInterval, kDefaultInterval);
    leftTime = UsableTiming(leftTime, _leftTime, kDefaultLeftTime);
    _captureRoutine = StartCoroutine(CaptureRoutine(count, interval, leftTime));
}

void AfterImageFx::RefreshMeshes(std::vector<engine::Ref<engine::SkinnedMeshRenderer>> skinnedMeshes,
                                 std::vector<engine::Ref<engine::MeshFilter>> meshFilters) {
    _skinnedRenderList = std::move(skinnedMeshes);
    _meshFilterList = std::move(meshFilters);
}

engine::Routine AfterImageFx::CaptureRoutine(int count, float interval, float leftTime) {
    float lastCapture = -100.f;  // far enough back that the first step captures
    while (count > 0) {
        if (Now() - lastCapture > interval) {
            CaptureOnce(leftTime);
            lastCapture = Now();
            --count;
        }
        co_await engine::NextFrame{};
    }
    _captureRoutine = {};
}

void AfterImageFx::CaptureOnce(float leftTime) {
    // Without a material a ghost is never drawn: baking and combining its
    // meshes would be work thrown away (Start has said why, once).
    if (_matList.empty() || !_matList.front()) return;
    std::vector<engine::CombineInstance> parts;
    for (const auto& skinned : _skinnedRenderList) {
        if (!skinned) continue;
        auto baked = std::make_shared<engine::Mesh>();
        skinned->BakeMesh(*baked);
        parts.push_back({std::move(baked), skinned->transform()->localToWorldMatrix()});
    }
    for (const auto& filter : _meshFilterList) {
        if (!filter) continue;
        parts.push_back({filter->sharedMesh(), filter->transform()->localToWorldMatrix()});
    }
    auto combined = std::make_shared<engine::Mesh>(engine::CombineMeshes(parts));
    combined->name = gameObject()->name() + " (AfterImage)";
    // The baked poses served only this combination: let them go now rather
    // than with the ghost.
    parts.clear();
    _datas.push_back({std::move(combined), NextMaterial(), Now(), leftTime});
}

std::shared_ptr<engine::Material> AfterImageFx::NextMaterial() {
    if (_matList.empty()) return nullptr;
    ++_lastUsedMatIndex;
    if (_lastUsedMatIndex >= static_cast<int>(_matList.size())) _lastUsedMatIndex = 0;
    return _matList[static_cast<size_t>(_lastUsedMatIndex)];
}

void AfterImageFx::LateUpdate() {
    const float now = Now();
    bool anyExpired = false;
    for (const MeshData& ghost : _datas) {
        const float age = now - ghost.CreatedAt;
        if (age > ghost.LeftTime) {
            anyExpired = true;
            continue;
        }
        if (!ghost.Mesh || !ghost.Mat) continue;
        if (ghost.Mat->HasProperty(_matPropertyID)) {
            // A ghost that lives no time at all shows its finish colour rather
            // than dividing by zero.
            const float t = ghost.LeftTime > 0.f ? std::clamp(age / ghost.LeftTime, 0.f, 1.f) : 1.f;
            ghost.Mat->SetColor(_matPropertyID,
                                engine::Color::Lerp(_matPropertyBeginColor, _matPropertyFinishColor, t));
        }
        engine::Graphics::DrawMesh(ghost.Mesh, glm::mat4(1.f), ghost.Mat, gameObject()->layer());
    }
    // Dropping an expired ghost frees its mesh; its material copy stays in the pool.
    if (anyExpired)
        std::erase_if(_datas,
                      [now](const MeshData& ghost) { return now - ghost.CreatedAt > ghost.LeftTime; });
}

}  // namespace Kestrun::Common
