/*
 * Turns a camera's picture into a PNG file. SaveScene checks its arguments, takes the camera's own
 * target or renders into a temporary one, reads the pixels back, rescales them when needed, then
 * encodes and writes them. A failed step returns false before the next one starts, and once the
 * target has been looked up, a guard object puts it back on every way out.
 */
#include "kit/util/ScreenShotUtil.h"

#include <cctype>
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/AtomicFile.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/render/CameraTarget.h"
#include "engine/render/Graphics.h"
#include "engine/render/PngEncoding.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "kit/util/TextureScaleUtil.h"

namespace Quillnest::Util {

namespace {

// Sizes at or above this are written as rendered.
constexpr int kResampleBelow = 1024;

// A name that holds ".png" anywhere (exactly that spelling) is taken as given,
// so "a.png.bak" keeps its name and "Shot.PNG" still gains the extension.
bool HoldsPng(const std::string& name) {
    return name.find(".png") != std::string::npos;
}

bool IsBareFileName(const std::string& name) {
    // Both separators are refused on every platform, and ".." anywhere, so "a..b" is turned down
    // too.
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos && name != ".";
}

// Puts the camera's own target back however SaveScene leaves.
struct TargetRestore {
    engine::Camera& camera;
    std::shared_ptr<engine::RenderTexture> own;
    ~TargetRestore() { engine::SetTargetTexture(camera, own); }
};

}  // namespace

bool ScreenShotUtil::SaveScene(const std::string& folderIn, const std::string& fileNameIn,
                               engine::Camera* camera, int outputSize) {
    if (folderIn.empty()) {
        engine::Log::Error("[ScreenShotUtil.SaveScene] 폴더 경로가 정상적이지 않습니다.");
        return false;
    }
    std::error_code ec;
    // An existing folder is no error here. The folder is made before the remaining arguments are
    // checked, so a call refused later can leave an empty one behind.
    std::filesystem::create_directories(folderIn, ec);
    if (ec) {
        engine::Log::Error("[ScreenShotUtil.SaveScene] 폴더 경로가 정상적이지 않습니다. " + folderIn + ": " +
                           ec.message());
        return false;
    }
    std::string folder = folderIn;
    // Drops one trailing slash, since the path below adds its own; a lone "/" stays, as it would
    // otherwise become empty.
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();

    if (fileNameIn.empty()) {
        engine::Log::Error("[ScreenShotUtil.SaveScene] 파일 이름이 지정되지 않았습니다.");
        return false;
    }
    if (!IsBareFileName(fileNameIn)) {
        engine::Log::Error("[ScreenShotUtil.SaveScene] 파일 이름에 폴더 경로를 넣을 수 없습니다. " +
                           fileNameIn);
        return false;
    }
    const std::string fileName = HoldsPng(fileNameIn) ? fileNameIn : fileNameIn + ".png";

    if (!camera) {
        engine::Log::Error("[ScreenShotUtil.SaveScene] 카메라가 지정되지 않았습니다.");
        return false;
    }
    if (outputSize <= 0) {
        engine::Log::Error("[ScreenShotUtil.SaveScene] outputSize 가 정상적이지 않습니다. " +
                           std::to_string(outputSize));
        return false;
    }

    // Has to stand before the target is switched, because it records the one to return to, which
    // may be null.
    TargetRestore restore{*camera, engine::TargetTexture(*camera)};
    std::shared_ptr<engine::RenderTexture> target = restore.own;
    // A camera with its own target is not rendered here: the file gets whatever that target
    // already holds.
    if (!target) {
        // Made here, released when this call ends.
        target = std::make_shared<engine::RenderTexture>(outputSize, outputSize, 32);
        engine::SetTargetTexture(*camera, target);
        if (!engine::Graphics::RenderCamera(*camera, target.get())) {
            engine::Log::Error("[ScreenShotUtil.SaveScene] 카메라를 그리지 못했습니다.");
            return false;
        }
    }

    // The target's own size: a camera's existing target need not be square.
    engine::Texture2D texture(target->width(), target->height());
    texture.ReadPixels(*target, 0, 0, target->width(), target->height());
    const bool sameSize = texture.width() == outputSize && texture.height() == outputSize;
    // With outputSize 256, a 512x256 target is squeezed to 256x256; with 2048, a 512x512 target is
    // saved at 512x512.
    if (outputSize < kResampleBelow && !sameSize)
        TextureScaleUtil::ChangeScale(&texture, outputSize, outputSize, true);

    const std::vector<unsigned char> png = engine::EncodeToPNG(texture);
    if (png.empty()) {
        engine::Log::Error("[ScreenShotUtil.SaveScene] PNG 로 변환하지 못했습니다.");
        return false;
    }
    const std::string path = folder + "/" + fileName;
    // The length is passed along because PNG data contains zero bytes.
    if (!engine::AtomicFile::Write(path,
                                   std::string_view(reinterpret_cast<const char*>(png.data()), png.size())))
        return false;
    engine::Log::Info("<color=#00ff55>화면 저장을 완료했습니다.</color>\n" + path);
    return true;
}

}  // namespace Quillnest::Util
