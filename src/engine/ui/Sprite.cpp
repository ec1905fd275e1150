/*
 * Turns a resource path into a Sprite. The loader, registered during static initialisation, first
 * tries the path as a text resource and reads it as a JSON description. Only when there is no text
 * does it look for a PNG, which becomes a sprite covering the whole picture. Null means that
 * nothing was found or that what was found could not be used.
 */
#include "engine/ui/Sprite.h"

#include <array>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/Resources.h"

namespace engine {
namespace {

// Gives the whole path back when it has no slash; "Sprites/x" gives "x".
std::string LastSegment(std::string_view path) {
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Width and height from a PNG's IHDR chunk, so a bare picture needs no
// description file to know its native size.
bool ReadPngSize(const std::filesystem::path& file, int& width, int& height) {
    // 24 bytes are enough: 8 of signature, 4 of chunk length, 4 of chunk type, then the width at
    // 16 and the height at 20, both big-endian.
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (int i = 0; i < 8; ++i)
        if (head[i] != kSignature[i]) return false;
    // A size with its top bit set comes out negative, so the final check rejects it along with
    // zero.
    auto be32 = [&](int at) {
        return static_cast<int>((head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]);
    };
    width = be32(16);
    height = be32(20);
    return width > 0 && height > 0;
}

std::shared_ptr<Sprite> LoadSprite(std::string_view path) {
    if (auto text = Resources::ReadText(path)) {
        // The last argument turns exceptions off; malformed JSON comes back as a discarded value
        // instead.
        Json doc = Json::parse(*text, nullptr, false);
        // A bad description ends the load here, without falling back to a PNG at the same path.
        if (doc.is_discarded() || !doc.is_object()) {
            Log::Error("[Sprite] not a sprite description: " + std::string(path));
            return nullptr;
        }
        auto sprite = std::make_shared<Sprite>();
        FieldContext ctx;
        ctx.document = std::string(path);
        FromJson(*sprite, doc, ctx);
        if (sprite->name.empty()) sprite->name = LastSegment(path);
        if (sprite->pixelsPerUnit <= 0.f) {
            Log::Error("[Sprite] pixelsPerUnit must be above 0, using 100: " + std::string(path));
            sprite->pixelsPerUnit = 100.f;
        }
        return sprite;
    }
    if (auto png = Resources::Locate(path, {".png"})) {
        auto sprite = std::make_shared<Sprite>();
        sprite->name = LastSegment(path);
        // The path as requested, not the file that was located.
        sprite->texture = std::string(path);
        int w = 0, h = 0;
        if (!ReadPngSize(*png, w, h)) {
            Log::Error("[Sprite] unreadable PNG: " + png->string());
            return nullptr;
        }
        sprite->rect = Rect(0, 0, static_cast<float>(w), static_cast<float>(h));
        return sprite;
    }
    return nullptr;
}

[[maybe_unused]] const bool kLoaderRegistered = [] {
    Resources::RegisterLoader<Sprite>(&LoadSprite);
    return true;
}();

}  // namespace
}  // namespace engine

ENGINE_REGISTER_TYPE(engine::Rect, "engine::Rect") {
    type.Field("x", &engine::Rect::x)
        .Field("y", &engine::Rect::y)
        .Field("width", &engine::Rect::width)
        .Field("height", &engine::Rect::height);
}

ENGINE_REGISTER_TYPE(engine::Sprite, "engine::Sprite") {
    type.Field("name", &engine::Sprite::name)
        .Field("texture", &engine::Sprite::texture)
        .Field("rect", &engine::Sprite::rect)
        .Field("pivot", &engine::Sprite::pivot)
        .Field("border", &engine::Sprite::border)
        .Field("pixelsPerUnit", &engine::Sprite::pixelsPerUnit);
}
