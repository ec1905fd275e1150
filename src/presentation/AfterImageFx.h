// Fading ghost copies of a character left behind during fast moves. A request
// captures the character's pose a few times in quick succession; each capture
// is one combined world-space mesh, drawn every frame for a short while with
// a material copy whose colour property fades from a begin to a finish colour.
// Meant to be started from an animation event; nothing in the run calls it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace Kestrun::Common {

// One ghost: its combined mesh, the material copy it fades, when it was
// captured (scaled engine time) and how long it is drawn.
struct MeshData {
    std::shared_ptr<engine::Mesh> Mesh;
    std::shared_ptr<engine::Material> Mat;
    float CreatedAt = 0.f;
    float LeftTime = 0.f;
};

class AfterImageFx : public engine::Component {
  public:
    std::shared_ptr<engine::Material> _originalMat;
    int _matPoolingCount = 32;
    int _creationsCount = 3;
    static constexpr float kDefaultInterval = 0.1f;
    static constexpr float kDefaultLeftTime = 0.5f;

    float _creationsInterval = kDefaultInterval;
    float _leftTime = kDefaultLeftTime;
    std::string _matPropertyName;
    engine::Color _matPropertyBeginColor = engine::Color::White();
    engine::Color _matPropertyFinishColor{0.f, 0.f, 0.f, 0.f};
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> _skinnedRenderList;
    std::vector<engine::Ref<engine::MeshFilter>> _meshFilterList;

    void Start() override;
    // Ghosts are drawn after every per-frame update, so they show the pose
    // captured this frame at its first fade step.
    void LateUpdate() override;

    void PlayCapture();
    // Does nothing before Start. Restarts a capture still running; a negative
    // or non-finite interval or lifetime takes the component's own setting.
    // Without a material the captures are counted but nothing is made.
    void PlayCapture(int count, float interval, float leftTime);
    void RefreshMeshes(std::vector<engine::Ref<engine::SkinnedMeshRenderer>> skinnedMeshes,
                       std::vector<engine::Ref<engine::MeshFilter>> meshFilters);

    const std::vector<MeshData>& ghosts() const { return _datas; }
    const std::vector<std::shared_ptr<engine::Material>>& materialPool() const { return _matList; }
    bool isCapturing() const { return _captureRoutine.IsRunning(); }

  private:
    engine::Routine CaptureRoutine(int count, float interval, float leftTime);
    void CaptureOnce(float leftTime);
    std::shared_ptr<engine::Material> NextMaterial();

    std::vector<MeshData> _datas;
    std::vector<std::shared_ptr<engine::Material>> _matList;
    int _lastUsedMatIndex = -1;
    int _matPropertyID = -1;
    bool _started = false;
    engine::RoutineHandle _captureRoutine;
};

}  // namespace Kestrun::Common
