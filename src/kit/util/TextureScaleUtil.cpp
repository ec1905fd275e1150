/*
 * Computes a source position for every target pixel from one ratio per axis and writes the colours
 * into a separate buffer. ChangeScale checks its arguments, takes the source pixels, hands bands
 * of rows to worker threads, does the rest itself, joins, and then resizes and fills the texture.
 * The workers share one Job, read the same source and write to rows that do not overlap, so they
 * need no lock.
 */
#include "kit/util/TextureScaleUtil.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/render/Texture2D.h"

namespace Quillnest::Util {

namespace {

using engine::Color;

// Points at local buffers of ChangeScale, so it must not outlive that call; the joins there see to
// it. Each ratio is source pixels per target pixel.
struct Job {
    const std::vector<Color>* source;
    std::vector<Color>* result;
    int sourceWidth, sourceHeight, width;
    float ratioX, ratioY;
};

// Indexes are whole numbers computed per axis and clamped to the source, so
// float rounding can never step outside a row or past the last row.
void NearestRows(const Job& j, int rowBegin, int rowEnd) {
    // Halving a width of 4 gives a ratio of 2, so x 0 and 1 read columns 0 and 2; doubling a width
    // of 2 gives 0.5 and reads 0, 0, 1, 1.
    for (int y = rowBegin; y < rowEnd; ++y) {
        const int sy = std::min(static_cast<int>(j.ratioY * static_cast<float>(y)), j.sourceHeight - 1);
        for (int x = 0; x < j.width; ++x) {
            const int sx = std::min(static_cast<int>(j.ratioX * static_cast<float>(x)), j.sourceWidth - 1);
            (*j.result)[static_cast<size_t>(y) * static_cast<size_t>(j.width) + static_cast<size_t>(x)] =
                (*j.source)[static_cast<size_t>(sy) * static_cast<size_t>(j.sourceWidth) +
                            static_cast<size_t>(sx)];
        }
    }
}

void BilinearRows(const Job& j, int rowBegin, int rowEnd) {
    auto at = [&](int x, int y) {
        return (
            *j.source)[static_cast<size_t>(y) * static_cast<size_t>(j.sourceWidth) + static_cast<size_t>(x)];
    };
    for (int y = rowBegin; y < rowEnd; ++y) {
        const float fy = static_cast<float>(y) * j.ratioY;
        // The upper bound leaves room for row y0 + 1, and needs the source height of at least 2
        // that ChangeScale checks. With 4 rows going to 4, the ratio is 0.75, so y = 3 gives fy
        // 2.25, y0 2 and ty 0.25.
        const int y0 = std::clamp(static_cast<int>(std::floor(fy)), 0, j.sourceHeight - 2);
        const float ty = fy - static_cast<float>(y0);
        for (int x = 0; x < j.width; ++x) {
            const float fx = static_cast<float>(x) * j.ratioX;
            const int x0 = std::clamp(static_cast<int>(std::floor(fx)), 0, j.sourceWidth - 2);
            const float tx = fx - static_cast<float>(x0);
            const Color top = Color::LerpUnclamped(at(x0, y0), at(x0 + 1, y0), tx);
            const Color bottom = Color::LerpUnclamped(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx);
            (*j.result)[static_cast<size_t>(y) * static_cast<size_t>(j.width) + static_cast<size_t>(x)] =
                Color::LerpUnclamped(top, bottom, ty);
        }
    }
}

}  // namespace

namespace {

TextureScaleUtil::ThreadStarter& Starter() {
    static TextureScaleUtil::ThreadStarter starter;
    return starter;
}

std::thread StartThread(std::function<void()> body) {
    // An empty starter tests false. The std::thread constructor reports a failed start with
    // std::system_error too, so ChangeScale handles both paths with one catch.
    if (const auto& starter = Starter()) return starter(std::move(body));
    return std::thread(std::move(body));
}

}  // namespace

void TextureScaleUtil::SetThreadStarter(ThreadStarter starter) {
    Starter() = std::move(starter);
}

bool TextureScaleUtil::ChangeScale(engine::Texture2D* texture, int width, int height, bool useBilinear) {
    return ChangeScale(texture, width, height, useBilinear, 0);
}

bool TextureScaleUtil::ChangeScale(engine::Texture2D* texture, int width, int height, bool useBilinear,
                                   int threads) {
    if (!texture) {
        engine::Log::Error("[TextureScaleUtil.ChangeScale] 텍스쳐가 정상적이지 않습니다.");
        return false;
    }
    if (width <= 0 || height <= 0) {
        engine::Log::Error(std::string("[TextureScaleUtil.ChangeScale] ") +
                           (width <= 0 ? "width" : "height") + " 가 정상적이지 않습니다.");
        return false;
    }
    const int sw = texture->width(), sh = texture->height();
    if (sw < 2 || sh < 2) {
        engine::Log::Error("[TextureScaleUtil.ChangeScale] 원본 텍스쳐가 너무 작습니다. " +
                           std::to_string(sw) + "x" + std::to_string(sh));
        return false;
    }
    const std::vector<Color> source = texture->GetPixels();
    std::vector<Color> result(static_cast<size_t>(width) * static_cast<size_t>(height));
    // Bilinear maps the last target pixel just short of the last source pixel,
    // so every sample has a right and an upper neighbour.
    const Job job{&source,
                  &result,
                  sw,
                  sh,
                  width,
                  useBilinear ? static_cast<float>(sw - 1) / static_cast<float>(width)
                              : static_cast<float>(sw) / static_cast<float>(width),
                  useBilinear ? static_cast<float>(sh - 1) / static_cast<float>(height)
                              : static_cast<float>(sh) / static_cast<float>(height)};
    auto work = [&job, useBilinear](int begin, int end) {
        if (useBilinear)
            BilinearRows(job, begin, end);
        else
            NearestRows(job, begin, end);
    };

    // hardware_concurrency may return 0 when the count is unknown; the max turns that into 1.
    const int wanted =
        threads > 0 ? threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // Not more workers than rows, so that each band has at least one row.
    const int workers = std::min(wanted, height);
    if (workers < 2) {
        work(0, height);
    } else {
        // Height 10 with 4 workers gives a band of 2: the threads take rows 0-1, 2-3 and 4-5, and
        // the caller takes 6-9, remainder included.
        const int band = height / workers;
        std::vector<std::thread> started;
        started.reserve(static_cast<size_t>(workers - 1));
        engine::Log::Info("Scaleing Process Begin.");
        // A thread that cannot start leaves its band, and every band after it,
        // to the calling thread; the threads already running finish theirs.
        for (int i = 0; i < workers - 1; ++i) {
            const int begin = band * i, end = band * (i + 1);
            try {
                // begin and end are captured by value because they change with each pass; work is
                // captured by reference and outlives the joined threads.
                started.push_back(StartThread([&work, begin, end] { work(begin, end); }));
            } catch (const std::system_error& e) {
                engine::Log::Warning(std::string("[TextureScaleUtil.ChangeScale] 스레드를 시작하지 못해 ") +
                                     "남은 줄을 호출한 스레드에서 처리합니다. " + e.what());
                break;
            }
        }
        // The number of started threads tells where the unassigned rows begin: if the second start
        // failed with a band of 2, this runs from row 2.
        work(band * static_cast<int>(started.size()), height);
        // Must come before result is moved away below, and before the vector dies, since
        // destroying a joinable std::thread ends the program.
        for (std::thread& t : started) t.join();
        engine::Log::Info("Scaleing Process End.");
    }
    texture->Resize(width, height);
    texture->SetPixels(std::move(result));
    return true;
}

}  // namespace Quillnest::Util
