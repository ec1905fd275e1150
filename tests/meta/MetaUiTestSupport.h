// Shared by the result view and coin counter tests: a fresh engine with the
// game's assets and shipped tables, a scratch profile, the desktop ad service
// in a chosen mode with a scripted viewer, the views made from their shipped
// templates, and what the UI frame draws.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/ads/AdManager.h"
#include "app/ads/DesktopAdSettings.h"
#include "data/profile/ProfileTestSupport.h"
#include "data/profile/User.h"
#include "data/statics/DataBase.h"
#include "data/statics/Helper.h"
#include "data/statics/Parser.h"
#include "engine/Resources.h"
#include "engine/haptics/HapticsSystem.h"
#include "engine/haptics/RecordingHapticsBackend.h"
#include "engine/ui/UIFixture.h"
#include "engine/ui/UiFrame.h"
#include "kit/util/ObjectUtil.h"

namespace meta_test {

class MetaUiTest : public testing_support::UITest {
  protected:
    void SetUp() override {
        UITest::SetUp();
        profile_.Open();
        engine::Resources::SetRoots({KESTRUN_SOURCE_ASSETS});
        Quillnest::Statics::Helper::Init(std::make_shared<Quillnest::Statics::Parser>())->Load({});
        Quillnest::Ads::AdManager::ResetForTests();
        Quillnest::Ads::DesktopAdSettings::SetScriptedViewer(true);
        UseAdMode(Quillnest::Ads::AdServiceMode::fill);
    }
    void TearDown() override {
        Quillnest::Ads::AdManager::ResetForTests();
        Quillnest::Ads::DesktopAdSettings::OverrideMode(std::nullopt);
        Quillnest::Statics::DataBase::Reset();
        engine_.reset();  // the views and the ad objects go with their engine, before the profile folder
        profile_.Close();
        UITest::TearDown();
    }

    static void UseAdMode(Quillnest::Ads::AdServiceMode mode) {
        Quillnest::Ads::AdManager::ResetForTests();
        Quillnest::Ads::DesktopAdSettings::OverrideMode(mode);
        Quillnest::Ads::AdManager::Init();
    }

    template <class T>
    static T* FromTemplate(const char* path) {
        engine::GameObject* prefab = engine::Resources::LoadTemplate(path);
        if (!prefab) return nullptr;
        return Quillnest::Util::ObjectUtil::Instantiate<T>(prefab, nullptr);
    }

    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }
    template <class F>
    int StepUntil(F done, double seconds) {
        const int limit = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            Step();
        }
        return done() ? limit : -1;
    }

    // The text the named object draws this frame, or none when nothing of it shows.
    static std::optional<std::string> Shown(const std::string& object) {
        const engine::UiFrame frame = engine::UiFrame::Collect();
        for (const engine::UiDraw& d : frame.draws)
            if (d.kind == engine::UiDraw::Kind::Text && d.object == object && frame.IsVisible(d) &&
                d.groupAlpha > 0.f)
                return d.text;
        return std::nullopt;
    }
    static bool Drawn(const std::string& object) {
        const engine::UiFrame frame = engine::UiFrame::Collect();
        for (const engine::UiDraw& d : frame.draws)
            if (d.object == object && frame.IsVisible(d) && d.groupAlpha > 0.f) return true;
        return false;
    }

    static size_t Pulses(engine::HapticPattern pattern) {
        size_t n = 0;
        for (const auto& r : engine::HapticsSystem::Current()->recording()->records())
            n += r.kind == engine::RecordingHapticsBackend::Kind::Pattern && r.pattern == pattern;
        return n;
    }

    profile_test::ScratchProfile profile_;
};

}  // namespace meta_test
