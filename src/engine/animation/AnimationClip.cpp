/*
 * Registers the clip and track fields, then builds clips from JSON text through those descriptors.
 * FromText returns a clip object even for broken text, so callers need no null check on its
 * result. Duration prefers the given length and otherwise derives one from the keys.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/animation/AnimationAssetText.h"

ENGINE_ENUM_NAMES(engine::ClipProperty, {engine::ClipProperty::Position, "position"},
                  {engine::ClipProperty::Rotation, "rotation"},
                  {engine::ClipProperty::Quaternion, "quaternion"}, {engine::ClipProperty::Scale, "scale"});

ENGINE_REGISTER_TYPE(engine::ClipTrack, "engine::ClipTrack") {
    type.Field("path", &engine::ClipTrack::path)
        .Field("property", &engine::ClipTrack::property)
        .Field("x", &engine::ClipTrack::x)
        .Field("y", &engine::ClipTrack::y)
        .Field("z", &engine::ClipTrack::z)
        .Field("w", &engine::ClipTrack::w);
}

ENGINE_REGISTER_TYPE(engine::AnimationClip, "engine::AnimationClip") {
    type.Field("length", &engine::AnimationClip::length)
        .Field("loop", &engine::AnimationClip::loop)
        .Field("tracks", &engine::AnimationClip::tracks);
}

namespace engine {

// Takes the latest key over all four curves of each track; a clip without tracks gives 0.
float AnimationClip::LastKeyTime() const {
    float last = 0.f;
    for (const ClipTrack& t : tracks)
        for (const AnimationCurve* c : {&t.x, &t.y, &t.z, &t.w}) last = std::max(last, c->lastKeyTime());
    return last;
}

float AnimationClip::Duration() const {
    return length > 0.f ? length : LastKeyTime();
}

std::shared_ptr<AnimationClip> AnimationClip::FromText(std::string_view text, std::string_view name) {
    auto clip = std::make_shared<AnimationClip>();
    // Set before parsing, so that even an empty clip carries its name, and the field context can
    // report it.
    clip->name = std::string(name);
    std::optional<Json> doc = ParseAnimationAsset(text, "clip", name);
    if (!doc) return clip;
    FieldContext ctx;
    ctx.document = clip->name;
    FromJson(*clip, *doc, ctx);
    // NaN fails every comparison, so finiteness is tested separately. A rejected length such as -1
    // becomes 0, which makes Duration fall back to the last key.
    if (!std::isfinite(clip->length) || clip->length < 0.f) {
        Log::Error("[AnimationClip] " + clip->name +
                   ": length must be a positive number of seconds; the last key is used");
        clip->length = 0.f;
    }
    return clip;
}

}  // namespace engine
