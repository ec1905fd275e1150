// PNG output keeps the picture the right way up.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include "platform/PngFile.h"

namespace {

TEST(PngFile, BottomFirstPixelsComeOutTopFirst) {
    // Two rows: bottom red, top blue.
    const std::vector<unsigned char> rgba{255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    const auto png = platform::EncodePng(rgba, 2, 2);
    ASSERT_GT(png.size(), 8u);
    int w = 0, h = 0, n = 0;
    unsigned char* decoded = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 4);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(decoded[2], 255) << "the first row of the file is the top: blue";
    EXPECT_EQ(decoded[8], 255) << "then red";
    stbi_image_free(decoded);
    EXPECT_TRUE(platform::EncodePng(rgba, 3, 2).empty()) << "a size that does not match the pixels";
}

}  // namespace
