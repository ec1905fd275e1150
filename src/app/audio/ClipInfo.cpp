/*
 * Counts how often a clip was started and tracks which sources still play it, pruning the list
 * whenever it is checked or extended.
 */
#include "app/audio/ClipInfo.h"

#include "engine/Log.h"

namespace Quillnest::Core::Audio {

ClipInfo::ClipInfo(std::string path, std::shared_ptr<engine::AudioClip> clip)
    : _path(std::move(path)), _clip(std::move(clip)), _chain(std::in_place) {}

void ClipInfo::UpdateChain() {
    if (!_chain) return;
    _chain->remove_if([this](const engine::Ref<engine::AudioSource>& ref) {
        engine::AudioSource* source = ref.Get();
        // A pooled source given another clip no longer counts for this one, even while it plays.
        return !source || !source->isPlaying() || source->clip != _clip;
    });
}

bool ClipInfo::HasValidChain() {
    UpdateChain();
    return _chain && !_chain->empty();
}

void ClipInfo::Chain(engine::AudioSource* source) {
    if (!source) {
        engine::Log::Warning("[ClipInfo - Chain] AudioSource is null !");
        return;
    }
    if (!_chain) {
        engine::Log::Warning("[ClipInfo - Chain] Linked is null !");
        return;
    }
    UpdateChain();
    _chain->emplace_back(source);
    ++_priority;
}

void ClipInfo::Release() {
    _clip.reset();
    _priority = 0;
    // After this, Chain only warns and HasValidChain is false.
    _chain.reset();
}

}  // namespace Quillnest::Core::Audio
