/*
 * Writes sampled clip poses onto transforms and can put the touched ones back. Apply gets from
 * Bind a list with one part index per track, samples each track over that part's rest values, then
 * sets or blends the result. Bind resolves paths the first time a clip is used and PartFor records
 * the rest pose at that moment, so whatever pose a part has when first bound counts as its rest.
 * Clips under one root share the parts; a different root drops them.
 */
#include "engine/animation/ClipBindings.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/animation/AnimationClip.h"

namespace engine {

namespace {

// The axes a track has curves for, over the rest values of the others.
glm::vec4 Sample(const ClipTrack& track, float seconds, glm::vec4 rest) {
    // The order matches the components of rest: a track with only a y curve replaces rest[1] and
    // keeps the other three.
    const AnimationCurve* curves[4] = {&track.x, &track.y, &track.z, &track.w};
    for (int i = 0; i < 4; ++i)
        if (!curves[i]->empty()) rest[i] = curves[i]->Evaluate(seconds);
    return rest;
}

}  // namespace

// Tracks and clips that move the same transform share one Part, so a later clip cannot record an
// already animated pose as rest. The transform must not be null, since a miss reads its pose.
int ClipBindings::PartFor(Transform* transform) {
    for (size_t i = 0; i < parts_.size(); ++i)
        if (parts_[i].transform.Get() == transform) return static_cast<int>(i);
    Part part;
    part.transform = transform;
    part.position = transform->localPosition();
    part.rotation = transform->localRotation();
    // Kept beside the quaternion so that a Rotation track with curves for some axes can fill the
    // others in Euler angles.
    part.euler = transform->localEulerAngles();
    part.scale = transform->localScale();
    parts_.push_back(part);
    return static_cast<int>(parts_.size() - 1);
}

const ClipBindings::ClipEntry& ClipBindings::Bind(const std::shared_ptr<AnimationClip>& clip, Transform& root,
                                                  const std::string& owner) {
    // Paths and part indices belong to one root. The old root's parts keep their current pose;
    // they are not restored here.
    if (root_.Get() != &root) {
        Clear();
        root_ = &root;
    }
    // The address is a cheap first test; lock() then confirms the clip is alive, because a new
    // clip can be allocated where a dead one was.
    for (const ClipEntry& entry : clips_)
        if (entry.address == clip.get() && entry.clip.lock() == clip) return entry;

    ClipEntry entry;
    entry.clip = clip;
    entry.address = clip.get();
    for (const ClipTrack& track : clip->tracks) {
        Transform* target = track.path.empty() ? &root : root.Find(track.path);
        if (!target) {
            Log::Warning("[Animator] " + owner + ": clip " + clip->name + " animates \"" + track.path +
                         "\", which is not below the object; that track is skipped");
            // The placeholder keeps parts aligned with the clip's tracks, which Apply walks by the
            // same index.
            entry.parts.push_back(-1);
            continue;
        }
        entry.parts.push_back(PartFor(target));
    }
    // Entries for clips that are gone make room, so a long-lived object that
    // is given many clips over time keeps a short list.
    clips_.erase(
        std::remove_if(clips_.begin(), clips_.end(), [](const ClipEntry& e) { return e.clip.expired(); }),
        clips_.end());
    clips_.push_back(std::move(entry));
    return clips_.back();
}

void ClipBindings::Apply(const std::shared_ptr<AnimationClip>& clip, Transform& root, float seconds,
                         float weight, const std::string& owner) {
    // Leaving before Bind means a clip at zero weight records no rest pose and reports no missing
    // track.
    if (!clip || clip->tracks.empty() || weight <= 0.f) return;
    const ClipEntry& entry = Bind(clip, root, owner);
    const bool blend = weight < 1.f;
    for (size_t i = 0; i < clip->tracks.size() && i < entry.parts.size(); ++i) {
        if (entry.parts[i] < 0) continue;
        const Part& part = parts_[static_cast<size_t>(entry.parts[i])];
        Transform* t = part.transform.Get();
        if (!t) continue;  // the part was destroyed since it was bound
        const ClipTrack& track = clip->tracks[i];
        switch (track.property) {
            case ClipProperty::Position: {
                const glm::vec3 p(Sample(track, seconds, glm::vec4(part.position, 0.f)));
                // Blending starts from the current pose, so the order of calls matters: from 0, a
                // sample of 10 at weight 0.25 gives 2.5.
                t->SetLocalPosition(blend ? glm::mix(t->localPosition(), p, weight) : p);
                break;
            }
            case ClipProperty::Scale: {
                const glm::vec3 s(Sample(track, seconds, glm::vec4(part.scale, 0.f)));
                t->SetLocalScale(blend ? glm::mix(t->localScale(), s, weight) : s);
                break;
            }
            case ClipProperty::Rotation: {
                const glm::quat q =
                    QuatFromEuler(glm::vec3(Sample(track, seconds, glm::vec4(part.euler, 0.f))));
                t->SetLocalRotation(blend ? glm::slerp(t->localRotation(), q, weight) : q);
                break;
            }
            case ClipProperty::Quaternion: {
                const glm::quat& r = part.rotation;
                const glm::vec4 v = Sample(track, seconds, glm::vec4(r.x, r.y, r.z, r.w));
                glm::quat q(v.w, v.x, v.y, v.z);
                if (glm::dot(q, q) <= 1e-12f) break;  // all-zero keys: no rotation to write
                // The components are sampled separately, so their result need not have unit
                // length, which slerp expects.
                q = glm::normalize(q);
                t->SetLocalRotation(blend ? glm::slerp(t->localRotation(), q, weight) : q);
                break;
            }
        }
    }
}

void ClipBindings::RestoreRestPose() {
    for (const Part& part : parts_) {
        if (Transform* t = part.transform.Get()) {
            t->SetLocalPosition(part.position);
            t->SetLocalRotation(part.rotation);
            t->SetLocalScale(part.scale);
        }
    }
}

void ClipBindings::Clear() {
    parts_.clear();
    clips_.clear();
    root_ = nullptr;
}

}  // namespace engine
