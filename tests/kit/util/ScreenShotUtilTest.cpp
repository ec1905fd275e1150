// Saving a camera's view: where the file lands, what is refused, and that the
// camera is left as it was found.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Camera.h"
#include "engine/render/CameraTarget.h"
#include "engine/render/Graphics.h"
#include "engine/render/PngEncoding.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"
#include "kit/util/ScreenShotUtil.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using Quillnest::Util::ScreenShotUtil;

// Paints pixel (x, y) with red = x, green = y, so any resampling shows.
class PatternBackend : public engine::RenderBackend {
  public:
    // Counts the call before turning down a null target, so renders holds attempts and not
    // successes.
    bool Render(const engine::Camera&, engine::RenderTexture* target) override {
        ++renders;
        if (!target) return false;
        lastSize = {target->width(), target->height()};
        // Pixels go in row by row from y = 0, four bytes each, so pixel (x, y) starts at byte (y *
        // width + x) * 4. The cast wraps at 256, and the targets used here stay far below that.
        std::vector<uint8_t> px;
        for (int y = 0; y < target->height(); ++y)
            for (int x = 0; x < target->width(); ++x)
                px.insert(px.end(), {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7, 255});
        return target->StorePixels(std::move(px));
    }
    int renders = 0;
    glm::ivec2 lastSize{0};
};

// Holds a copy of what the encoder was last given; 0 x 0 with no pixels means that nothing has
// been encoded since the fixture was built.
struct EncodedImage {
    std::vector<unsigned char> rgba;
    int width = 0, height = 0;
};

// Gives each test its own output folder, a camera, a pattern renderer and a recording encoder.
// Saved files show where a picture lands, while encoded_ shows which pixels would have been in it.
class ScreenShot : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir_ =
            fs::temp_directory_path() /
            ("kestrun_shot_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Files left by an interrupted run would upset the listings, so the folder is removed
        // before the test as well as after it. SaveScene is therefore also the one that has to
        // create it.
        fs::remove_all(dir_);
        // The engine gets a plain pointer to a member of this fixture, and the encoder below
        // captures the fixture too, so TearDown has to detach both before the fixture goes away.
        engine::Graphics::SetBackend(&backend_);
        // The fake "PNG" is the raw pixels; the test reads what would be encoded.
        engine::SetPngEncoder([this](const std::vector<unsigned char>& rgba, int w, int h) {
            encoded_ = {rgba, w, h};
            return std::vector<unsigned char>{'P', 'N', 'G'};
        });
        camera_ = engine::GameObject::Create("Cam")->AddComponent<engine::Camera>();
    }
    void TearDown() override {
        engine::Graphics::SetBackend(nullptr);
        engine::SetPngEncoder({});
        fs::remove_all(dir_);
        EngineTest::TearDown();
    }
    // Lists regular files as paths relative to root, in no set order. Folders are not reported, so
    // a refused save that left an empty folder behind would not show here.
    std::vector<fs::path> FilesUnder(const fs::path& root) const {
        std::vector<fs::path> out;
        std::error_code ec;
        // The directory iterator throws on a missing root, and a refused save may well leave none,
        // so that case gives an empty list.
        if (!fs::exists(root, ec)) return out;
        for (const auto& e : fs::recursive_directory_iterator(root))
            if (e.is_regular_file() && e.path().extension() != ".bak")
                out.push_back(fs::relative(e.path(), root));
        return out;
    }

    fs::path dir_;
    PatternBackend backend_;
    EncodedImage encoded_;
    engine::Camera* camera_ = nullptr;
};

TEST_F(ScreenShot, FileNamesStayInsideTheFolder) {
    struct Case {
        std::string folderSuffix, name, expected;  // expected empty: refused
        std::string message;
    } cases[] = {
        {"/a", "shot", "shot.png", ""},
        {"/b/", "shot.png", "shot.png", ""},
        {"/c", "Shot.PNG", "Shot.PNG.png", ""},
        {"/d", "a.png.bak", "a.png.bak", ""},
        {"/i", "x.pngs", "x.pngs", ""},
        {"/j", "png", "png.png", ""},
        {"/e/inner", "../escape", "", "파일 이름에 폴더 경로를 넣을 수 없습니다."},
        {"/f", "sub/x.png", "", "파일 이름에 폴더 경로를 넣을 수 없습니다."},
        {"/g", "..\\x", "", "파일 이름에 폴더 경로를 넣을 수 없습니다."},
        {"/h", "", "", "[ScreenShotUtil.SaveScene] 파일 이름이 지정되지 않았습니다."},
    };
    for (const Case& c : cases) {
        // Without this, a message logged for an earlier row could satisfy the check for a later
        // one.
        logs_.clear();
        const std::string folder = dir_.string() + c.folderSuffix;
        const bool ok = ScreenShotUtil::SaveScene(folder, c.name, camera_, 16);
        // Drops the closing slash of a folder such as "/b/", so both spellings are checked against
        // the same kind of path.
        const fs::path base = fs::path(folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder);
        if (c.expected.empty()) {
            EXPECT_FALSE(ok) << c.name;
            EXPECT_TRUE(Logged(engine::LogLevel::Error, c.message)) << c.name;
        } else {
            EXPECT_TRUE(ok) << c.name;
            EXPECT_TRUE(fs::is_regular_file(base / c.expected)) << c.name;
            EXPECT_TRUE(Logged(engine::LogLevel::Info, "<color=#00ff55>화면 저장을 완료했습니다.</color>\n"))
                << c.name;
        }
    }
    // Nothing at all was written outside the folders named, and nothing but the expected files inside
    // (the listing leaves out ".bak" files, so d/a.png.bak is checked above only).
    std::vector<fs::path> files = FilesUnder(dir_);
    // Directory iteration order is unspecified, so the list is sorted before it is compared with
    // the sorted expectation.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files,
              (std::vector<fs::path>{"a/shot.png", "b/shot.png", "c/Shot.PNG.png", "i/x.pngs", "j/png.png"}));
    // From e/inner, the name "../escape" would have resolved to this path.
    EXPECT_FALSE(fs::exists(dir_ / "e" / "escape.png"));
}

TEST_F(ScreenShot, RefusesMissingFolderCameraOrSize) {
    EXPECT_FALSE(ScreenShotUtil::SaveScene("", "x", camera_, 16));
    EXPECT_TRUE(
        Logged(engine::LogLevel::Error, "[ScreenShotUtil.SaveScene] 폴더 경로가 정상적이지 않습니다."));
    EXPECT_FALSE(ScreenShotUtil::SaveScene(dir_.string(), "x", nullptr, 16));
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "[ScreenShotUtil.SaveScene] 카메라가 지정되지 않았습니다."));
    EXPECT_FALSE(ScreenShotUtil::SaveScene(dir_.string(), "x", camera_, 0));
    EXPECT_TRUE(FilesUnder(dir_).empty());
    // A count of zero shows that all three refusals come before the camera is drawn.
    EXPECT_EQ(backend_.renders, 0);
}

TEST_F(ScreenShot, RendersOnceAtTheRequestedSizeAndDoesNotResampleIt) {
    ASSERT_TRUE(ScreenShotUtil::SaveScene(dir_.string(), "x", camera_, 32));
    EXPECT_EQ(backend_.renders, 1);
    EXPECT_EQ(backend_.lastSize, glm::ivec2(32, 32));
    ASSERT_EQ(encoded_.width, 32);
    ASSERT_EQ(encoded_.height, 32);
    // A same-size bilinear pass would have blended neighbours: the pattern must be exact.
    const size_t at = (static_cast<size_t>(20) * 32 + 13) * 4;
    // The byte offset is (20 * 32 + 13) * 4 = 2612, the start of pixel (13, 20), whose red must be
    // its x and whose green must be its y.
    EXPECT_EQ(encoded_.rgba[at], 13);
    EXPECT_EQ(encoded_.rgba[at + 1], 20);
    EXPECT_FALSE(engine::TargetTexture(*camera_)) << "the temporary target is released from the camera";
}

TEST_F(ScreenShot, UsesTheCamerasOwnTargetAtItsRealSizeAndGivesItBack) {
    auto own = std::make_shared<engine::RenderTexture>(8, 4);
    // Fills the camera's own target with the pattern by hand, as SaveScene is expected to read it
    // without drawing.
    ASSERT_TRUE(backend_.Render(*camera_, own.get()));
    // The drawing above was only preparation and must not count against the zero expected below.
    backend_.renders = 0;
    engine::SetTargetTexture(*camera_, own);

    ASSERT_TRUE(ScreenShotUtil::SaveScene(dir_.string(), "own", camera_, 16));
    EXPECT_EQ(backend_.renders, 0) << "an existing target is used as it is";
    // Compares the shared pointers, so a different target of the same size would fail.
    EXPECT_EQ(engine::TargetTexture(*camera_), own);
    ASSERT_EQ(encoded_.width, 16);
    ASSERT_EQ(encoded_.height, 16);
    // Resampled from the full 8 x 4 picture: the top-right corner comes from
    // the source's far corner region, not from a 16 x 16 read past its edge.
    const size_t last = (static_cast<size_t>(15) * 16 + 15) * 4;
    // In an 8 x 4 source the largest red is 7 and the largest green is 3. The limits of 6 and 2
    // leave room for blending with the neighbours but not for a pixel from elsewhere in the
    // picture.
    EXPECT_GE(encoded_.rgba[last], 6);
    EXPECT_GE(encoded_.rgba[last + 1], 2);
    EXPECT_EQ(encoded_.rgba[last + 3], 255) << "no transparent pixels from outside the source";
}

TEST_F(ScreenShot, WithoutARendererNothingIsWritten) {
    engine::Graphics::SetBackend(nullptr);
    EXPECT_FALSE(ScreenShotUtil::SaveScene(dir_.string(), "x", camera_, 16));
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "카메라를 그리지 못했습니다."));
    // The failed drawing has to stop the save before a file is created, otherwise an empty picture
    // would be left on disk.
    EXPECT_TRUE(FilesUnder(dir_).empty());
}

}  // namespace
