// The battle manager's look of the two worlds and its camera: crossing into
// the other dimension and back, the sky, fog, ground and building
// transitions, the start-up look taken from the wave, the fall-death camera,
// the shaker and showing everything hidden as too far.
#include <string_view>

#include "encounters/BattleItem.h"
#include "encounters/Enemy.h"
#include "encounters/WaveInfo.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Gradient.h"
#include "engine/render/CameraFogEffect.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "run/BattleManager.h"
#include "run/Player.h"
#include "run/TimeManager.h"
#include "run/tesvinExtension.h"

namespace Kestrun {
namespace {

// Where the player comes back, past the portal the wave designates.
constexpr float kReturnPastPortalZ = 8.f;
// The ground fog blends over a second of its own.
constexpr float kGroundFogSeconds = 1.f;
// The height at which the outgoing buildings rest once a transition has ended. They are flattened,
// not deactivated, so a later transition can raise them again through scale alone.
constexpr float kHiddenBuildingScaleY = 0.0001f;

// The colours BlendSky carries over, alongside the floats in kSkyFloats. A sky property named in
// neither list keeps whatever value the drawn sky already has.
constexpr const char* kSkyColours[] = {engine::RenderSettings::kSkyColor,
                                       engine::RenderSettings::kHorizonColor,
                                       engine::RenderSettings::kGroundColor};
constexpr const char* kSkyFloats[] = {engine::RenderSettings::kExponent1, engine::RenderSettings::kExponent2};
// Both the ground transition and ResetMaterials write exactly these two properties, so a property
// added to the transition must be added to the reset too, or it would carry over into the next
// run.
constexpr const char* kGroundColour = "_Color";
constexpr const char* kGroundThreshold = "_IntersectionThresholdMax";

// Text that does not parse as a colour gives white, so the constructor ends up with a usable
// colour in every case.
engine::Color HexColour(std::string_view hex) {
    return tesvinExtension::ParseColor_Hex(hex, 1.f).value_or(engine::Color::White());
}

// The sky box drawn now; a scene that starts without one gets its own copy
// of `model`, so writing it never changes the asset.
engine::Material* CurrentSky(const std::shared_ptr<engine::Material>& model) {
    engine::RenderSettings& settings = engine::RenderSettings::Get();
    // With neither a scene sky nor a model the result is null, which is why callers test the
    // pointer before blending. Once made, the copy stays in the settings, so later calls return
    // the same material.
    if (!settings.skybox && model) settings.skybox = engine::Material::CopyOf(*model);
    return settings.skybox.get();
}

void BlendSky(engine::Material& sky, const engine::Material& from, const engine::Material& to, float f) {
    for (const char* c : kSkyColours)
        sky.SetColor(c, engine::Color::LerpUnclamped(from.GetColor(c), to.GetColor(c), f));
    for (const char* v : kSkyFloats)
        sky.SetFloat(v, from.GetFloat(v) + (to.GetFloat(v) - from.GetFloat(v)) * f);
}

void SetScaleY(engine::GameObject* go, float y) {
    if (go) tesvinExtension::SetScaleY(go->transform(), y);
}

// The old routine is stopped before its handle is overwritten; afterwards nothing here could reach
// it, and two routines of one kind would advance the same timer and write the same targets.
void RestartRoutine(engine::Component& owner, engine::RoutineHandle& handle, engine::Routine routine) {
    owner.StopCoroutine(handle);
    handle = owner.StartCoroutine(std::move(routine));
}

}  // namespace

// Default fog colours, in force until TakeWaveLook replaces them with the wave's own.
BattleManager::BattleManager()
    : Color_CamFog_Origin_A(HexColour("88E5FF")),
      Color_CamFog_Origin_B(HexColour("A7C2DB")),
      Color_CamFog_GateWorld_A(HexColour("FF0000")),
      Color_CamFog_GateWorld_B(HexColour("A490C8")) {}

// Replaces only the sky boxes and fog colours; the ground materials and buildings stay as wired in
// the scene. A sky box the wave leaves null is taken over as null, and the sky transition then
// warns and does nothing.
void BattleManager::TakeWaveLook(WaveInfo& wave) {
    ref_skyBoxMat_Origin = wave.ref_skyBoxMat_Origin;
    ref_skyBoxMat_Gate = wave.ref_skyBoxMat_Gate;
    Color_CamFog_Origin_A = wave.ref_camFog_Origin_A;
    Color_CamFog_Origin_B = wave.ref_camFog_Origin_B;
    Color_CamFog_GateWorld_A = wave.ref_camFog_Gate_A;
    Color_CamFog_GateWorld_B = wave.ref_camFog_Gate_B;
}

void BattleManager::EnterAnotherDimension() {
    StartSkyFogTransition(Color_CamFog_Origin_A, Color_CamFog_Origin_B, Color_CamFog_GateWorld_A,
                          Color_CamFog_GateWorld_B);
    StartSkyBoxTransition(true);
    // The wave's backgrounds swap at once, while fog and sky blend over convertDuration.
    if (WaveInfo* w = curWaveObj.Get()) {
        if (engine::GameObject* bg = w->bg_Origin.Get()) bg->SetActive(false);
        if (engine::GameObject* bg = w->bg_Gate.Get()) bg->SetActive(true);
    }
    // The camera is moved only when the player reports that the crossing took place.
    if (Player* p = player.Get(); p && p->EnterAnotherDimension()) UpdateCameraPos();
}

void BattleManager::OutAnotherDimension() {
    StartSkyFogTransition(Color_CamFog_GateWorld_A, Color_CamFog_GateWorld_B, Color_CamFog_Origin_A,
                          Color_CamFog_Origin_B);
    StartSkyBoxTransition(false);
    WaveInfo* w = curWaveObj.Get();
    if (w) {
        if (engine::GameObject* bg = w->bg_Origin.Get()) bg->SetActive(true);
        if (engine::GameObject* bg = w->bg_Gate.Get()) bg->SetActive(false);
    }
    // Checked only after the look has been switched, so the normal world comes back even without a
    // player.
    Player* p = player.Get();
    if (!p) return;
    // A wave that names no portal brings the player back where it is.
    float z = p->transform()->position().z;
    // With the portal at z = 120 the player comes back at 128.
    if (Enemy* portal = w ? w->portalObj() : nullptr)
        z = portal->transform()->position().z + kReturnPastPortalZ;
    else
        engine::Log::Warning("[BattleManager.OutAnotherDimension] the wave names no portalObj");
    if (p->OutAnotherDimension(z)) UpdateCameraPos();
}

void BattleManager::SetGradientColor(engine::Gradient& _grad, engine::Color _destColor) {
    // The same colour sits at both ends, so only the alpha varies along the ramp. Colour keys are
    // (colour, position), alpha keys (alpha, position).
    _grad.SetKeys({{_destColor, 0.f}, {_destColor, 1.f}}, {{0.f, 0.f}, {1.f, 1.f}});
}

engine::Routine BattleManager::CO_ChangeSkyFogColor(engine::Color _OriginA, engine::Color _OriginB,
                                                    engine::Color _DestA, engine::Color _DestB) {
    SkyColorTimer = 0.f;
    // With convertDuration at 0.1 and frames of 0.04 s the factor runs 0, 0.4, 0.8, and then the
    // loop ends. A duration of 0 skips the loop, so the division is never by zero.
    while (SkyColorTimer < convertDuration) {
        const float f = SkyColorTimer / convertDuration;
        // Looked up again on every pass, since the fog component may be gone after a frame's wait;
        // the timer runs on regardless.
        if (engine::CameraFogEffect* fog = fogFX_Camera.Get()) {
            SetGradientColor(fog->distanceGradient, engine::Color::LerpUnclamped(_OriginA, _DestA, f));
            SetGradientColor(fog->heightGradient, engine::Color::LerpUnclamped(_OriginB, _DestB, f));
            fog->UpdateShader();
        }
        SkyColorTimer += engine::Time::DeltaTime();
        co_await engine::NextFrame{};
    }
    // The loop stops short of factor 1, so the exact destination colours are set here.
    if (engine::CameraFogEffect* fog = fogFX_Camera.Get()) {
        SetGradientColor(fog->distanceGradient, _DestA);
        SetGradientColor(fog->heightGradient, _DestB);
        fog->UpdateShader();
    }
}

engine::Routine BattleManager::CO_ChangeSkyBoxColor(bool _goGate) {
    // Local shared pointers keep both materials alive across the frame waits, even if the
    // manager's references are replaced midway.
    std::shared_ptr<engine::Material> from = _goGate ? ref_skyBoxMat_Origin : ref_skyBoxMat_Gate;
    std::shared_ptr<engine::Material> to = _goGate ? ref_skyBoxMat_Gate : ref_skyBoxMat_Origin;
    if (!from || !to) {
        engine::Log::Warning("[BattleManager.CO_ChangeSkyBoxColor] a reference sky box is missing");
        co_return;
    }
    SkyBoxColorTimer = 0.f;
    while (SkyBoxColorTimer < convertDuration) {
        // Fetched each frame, so the blend follows whichever sky box is drawn at that moment.
        if (engine::Material* sky = CurrentSky(from))
            BlendSky(*sky, *from, *to, SkyBoxColorTimer / convertDuration);
        SkyBoxColorTimer += engine::Time::DeltaTime();
        co_await engine::NextFrame{};
    }
    if (engine::Material* sky = CurrentSky(from)) BlendSky(*sky, *from, *to, 1.f);
}

engine::Routine BattleManager::CO_ChangeGroundFogColor(bool _goGate) {
    std::shared_ptr<engine::Material> from = _goGate ? ref_groundMat_Origin : ref_groundMat_Gate;
    std::shared_ptr<engine::Material> to = _goGate ? ref_groundMat_Gate : ref_groundMat_Origin;
    std::shared_ptr<engine::Material> ground = fogMat_Ground;
    if (!from || !to || !ground) {
        engine::Log::Warning("[BattleManager.CO_ChangeGroundFogColor] a ground fog material is missing");
        co_return;
    }
    // The end values are read once, before the first write to the ground material, so nothing
    // written during the blend can shift them.
    const engine::Color fromColour = from->GetColor(kGroundColour), toColour = to->GetColor(kGroundColour);
    const float fromMax = from->GetFloat(kGroundThreshold), toMax = to->GetFloat(kGroundThreshold);
    GroundColorTimer = 0.f;
    // Runs on its own length, not convertDuration: a threshold going from 2 to 6 stands at 3 after
    // 0.25 s.
    while (GroundColorTimer < kGroundFogSeconds) {
        const float f = GroundColorTimer / kGroundFogSeconds;
        ground->SetColor(kGroundColour, engine::Color::LerpUnclamped(fromColour, toColour, f));
        ground->SetFloat(kGroundThreshold, fromMax + (toMax - fromMax) * f);
        GroundColorTimer += engine::Time::DeltaTime();
        co_await engine::NextFrame{};
    }
    ground->SetColor(kGroundColour, toColour);
    ground->SetFloat(kGroundThreshold, toMax);
}

engine::Routine BattleManager::CO_ShowHideBuildings(bool _goGate) {
    engine::Ref<engine::GameObject> outgoing = _goGate ? building_Origin : building_Gate;
    engine::Ref<engine::GameObject> incoming = _goGate ? building_Gate : building_Origin;
    showBuildngTimer = 0.f;
    while (showBuildngTimer < convertDuration) {
        const float f = showBuildngTimer / convertDuration;
        SetScaleY(outgoing.Get(), 1.f - f);
        SetScaleY(incoming.Get(), f);
        showBuildngTimer += engine::Time::DeltaTime();
        co_await engine::NextFrame{};
    }
    SetScaleY(outgoing.Get(), kHiddenBuildingScaleY);
    SetScaleY(incoming.Get(), 1.f);
}

void BattleManager::StartSkyFogTransition(engine::Color _OriginA, engine::Color _OriginB,
                                          engine::Color _DestA, engine::Color _DestB) {
    RestartRoutine(*this, skyFogRoutine_, CO_ChangeSkyFogColor(_OriginA, _OriginB, _DestA, _DestB));
}

// Both directions share one handle, so leaving partway through entering stops the first blend. The
// new one starts from its own reference sky, not from the mix on screen.
void BattleManager::StartSkyBoxTransition(bool _goGate) {
    RestartRoutine(*this, skyBoxRoutine_, CO_ChangeSkyBoxColor(_goGate));
}

void BattleManager::StartGroundFogTransition(bool _goGate) {
    RestartRoutine(*this, groundFogRoutine_, CO_ChangeGroundFogColor(_goGate));
}

void BattleManager::StartBuildingsTransition(bool _goGate) {
    RestartRoutine(*this, buildingsRoutine_, CO_ShowHideBuildings(_goGate));
}

// Stops no routine: a transition still running would write over these values at its next step.
void BattleManager::ResetMaterials() {
    if (engine::CameraFogEffect* fog = fogFX_Camera.Get()) {
        SetGradientColor(fog->distanceGradient, Color_CamFog_Origin_A);
        SetGradientColor(fog->heightGradient, Color_CamFog_Origin_B);
    }
    // The ground mist's material is shared by the scene's renderers: a run
    // ends with it back at the normal world's, so the next run starts there.
    if (fogMat_Ground && ref_groundMat_Origin) {
        fogMat_Ground->SetColor(kGroundColour, ref_groundMat_Origin->GetColor(kGroundColour));
        fogMat_Ground->SetFloat(kGroundThreshold, ref_groundMat_Origin->GetFloat(kGroundThreshold));
    }
    // Comes last, so a missing reference sky does not keep the fog and ground from being reset.
    if (!ref_skyBoxMat_Origin) return;
    // With the same material at both ends the blend is a plain copy of the listed properties onto
    // the drawn sky.
    if (engine::Material* sky = CurrentSky(ref_skyBoxMat_Origin))
        BlendSky(*sky, *ref_skyBoxMat_Origin, *ref_skyBoxMat_Origin, 0.f);
}

void BattleManager::DoCameraShake() {
    // The shaker is looked for but not driven: big hits read through the
    // final-hit effect and sound.
    if (!camShaker) return;
}

void BattleManager::CamAni_Die_Fall() {
    engine::Animator* cam = camAni.Get();
    if (!cam) return;
    if (!cam->HasState(0, "Die_Fall")) {
        engine::Log::Warning("[BattleManager.CamAni_Die_Fall] the camera rig has no \"Die_Fall\" state");
        return;
    }
    // Played on layer 0, the layer checked above, from its beginning.
    cam->Play("Die_Fall", 0, 0.f);
}

// `go` must not be null. An object without an Enemy component, such as a plain item, is only
// activated.
void BattleManager::ActivateNear(engine::GameObject* go) {
    go->SetActive(true);
    // Hidden objects miss the time-scale notices: one shown during a slow
    // motion must not play at full speed.
    if (Enemy* e = go->GetComponent<Enemy>())
        if (engine::Animator* a = e->animator.Get()) a->speed = TimeManager::timeScale();
}

// Hidden objects stay in the registries, which is how they are found here. Entries whose object is
// gone are skipped, and those already active are left alone, animation speed included.
void BattleManager::ShowAllHidedFarEnemies() {
    for (const auto& ref : enemies)
        if (Enemy* e = ref.Get(); e && !e->gameObject()->activeSelf()) ActivateNear(e->gameObject());
    for (const auto& ref : items)
        if (BattleItem* i = ref.Get(); i && !i->gameObject()->activeSelf()) ActivateNear(i->gameObject());
}

}  // namespace Kestrun
