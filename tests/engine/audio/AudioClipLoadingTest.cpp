// Clips from code, from WAV files in each sample encoding, from Ogg headers
// (length only) and from JSON tone descriptions, through Resources.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/WavReader.h"
#include "support/EngineFixture.h"

namespace engine_audio_test {
namespace {

using engine::AudioClip;

// WAV numbers are stored lowest byte first whatever the host's own order, so the bytes are shifted
// out one by one: 8000 (0x1F40) becomes 40 1F 00 00.
void PutU32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void PutU16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>(v >> 8));
}

// A WAV file with the given format and raw sample bytes.
std::string Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, const std::string& data) {
    // The format chunk and the body are built before the headers that hold their sizes, so no size
    // has to be patched in later.
    std::string fmt;
    PutU16(fmt, format);
    PutU16(fmt, channels);
    PutU32(fmt, rate);
    // Bytes per second: 8000 Hz, mono, 16 bits gives 16000. The next field is the bytes of one
    // frame across all channels, here 2.
    PutU32(fmt, rate * channels * bits / 8);
    PutU16(fmt, static_cast<uint16_t>(channels * bits / 8));
    PutU16(fmt, bits);
    std::string body = "WAVE";
    body += "fmt ";
    PutU32(body, static_cast<uint32_t>(fmt.size()));
    body += fmt;
    body += "LIST";  // an unrelated chunk of odd size, padded, must be skipped
    // The size field says 3 although 4 bytes follow, because RIFF pads chunks to an even length
    // without counting the pad. A reader that skipped only 3 bytes would look for "data" one byte
    // too early.
    PutU32(body, 3);
    // The explicit length keeps the zero byte, at which a plain C string would end.
    body += std::string("abc\0", 4);
    body += "data";
    PutU32(body, static_cast<uint32_t>(data.size()));
    body += data;
    std::string file = "RIFF";
    // The RIFF size covers everything after this field, including the word "WAVE".
    PutU32(file, static_cast<uint32_t>(body.size()));
    return file + body;
}

// Taking ints allows bytes such as 0xE0 to be written plainly, which would be a narrowing error in
// a list of signed chars.
std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v & 0xff));
    return s;
}

// Both ways of reading a WAV file: decoding at once, and checking at once but
// decoding at the first use of the samples. They must agree on every file.
struct Reader {
    const char* name;
    // A plain function pointer, which the lambdas below can convert to because they capture
    // nothing. On failure the result is empty and the reason is in the error string.
    std::shared_ptr<AudioClip> (*read)(std::string name, const std::string& bytes, std::string& error);
    // What samplesInMemory() should say before data() is first called; afterwards it is true for
    // both readers.
    bool decodesAtOnce;
};
const Reader kReaders[] = {
    {"at once", [](std::string n, const std::string& b, std::string& e) { return engine::ReadWav(n, b, e); },
     true},
    {"on use",
     [](std::string n, const std::string& b, std::string& e) { return engine::ReadWavDecodedOnUse(n, b, e); },
     false},
};

// Every case encodes the same two values, 0.5 and -0.25, so only the scaling differs. 8-bit
// samples are centred on 128: (0xC0 - 128) / 128 = 0.5. The wider integers are signed: 0x4000 /
// 32768 = 0.5, and 0xE000 is -8192, which gives -0.25.
TEST(WavReader, DecodesEachSampleEncoding) {
    float half = 0.5f, quarter = -0.25f;
    // Raw float bytes in the host's order, which matches the file on a little-endian machine.
    std::string floats(8, '\0');
    std::memcpy(floats.data(), &half, 4);
    std::memcpy(floats.data() + 4, &quarter, 4);
    struct Case {
        const char* name;
        uint16_t format, bits;
        std::string data;
        float first, second;
    };
    const Case cases[] = {
        {"8-bit unsigned", 1, 8, Bytes({0xC0, 0x60}), 0.5f, -0.25f},
        {"16-bit", 1, 16, Bytes({0x00, 0x40, 0x00, 0xE0}), 0.5f, -0.25f},
        {"24-bit", 1, 24, Bytes({0, 0, 0x40, 0, 0, 0xE0}), 0.5f, -0.25f},
        {"32-bit", 1, 32, Bytes({0, 0, 0, 0x40, 0, 0, 0, 0xE0}), 0.5f, -0.25f},
        {"float", 3, 32, floats, 0.5f, -0.25f},
    };
    for (const Case& c : cases) {
        for (const Reader& reader : kReaders) {
            SCOPED_TRACE(std::string(c.name) + ", " + reader.name);
            std::string error;
            auto clip = reader.read("w", Wav(c.format, 1, 8000, c.bits, c.data), error);
            ASSERT_TRUE(clip) << error;
            EXPECT_EQ(clip->samples(), 2);
            EXPECT_EQ(clip->frequency(), 8000);
            EXPECT_TRUE(clip->hasData());
            // This check has to come before data(), since that call makes the second reader
            // decode.
            EXPECT_EQ(clip->samplesInMemory(), reader.decodesAtOnce);
            ASSERT_EQ(clip->data().size(), 2u);
            EXPECT_TRUE(clip->samplesInMemory());
            EXPECT_FLOAT_EQ(clip->data()[0], c.first);
            EXPECT_FLOAT_EQ(clip->data()[1], c.second);
        }
    }
}

TEST(WavReader, StereoLengthCountsFramesNotSamples) {
    std::string error;
    // 16 bytes are eight 16-bit values, or four stereo frames; at 4 frames a second that lasts 1
    // s.
    auto clip = engine::ReadWav("s", Wav(1, 2, 4, 16, std::string(16, '\0')), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->samples(), 4);
    EXPECT_FLOAT_EQ(clip->length(), 1.f);
}

TEST(WavReader, RefusesBrokenFilesAndKeepsWhatATruncatedOneHas) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    };
    // A valid header with nothing after it: the size of 4 covers just the word "WAVE".
    std::string noFormat = "RIFF";
    PutU32(noFormat, 4);
    noFormat += "WAVE";
    const Case cases[] = {
        {"not riff", "hello world, not audio", "not a RIFF/WAVE file"},
        {"no chunks", noFormat, "no format chunk"},
        {"adpcm", Wav(2, 1, 8000, 4, "xx"), "unsupported encoding"},
        {"12-bit", Wav(1, 1, 8000, 12, "xx"), "unsupported encoding"},
        {"zero rate", Wav(1, 1, 0, 16, "xx"), "inconsistent format"},
        {"empty data", Wav(1, 1, 8000, 16, ""), "holds no samples"},
    };
    for (const Reader& reader : kReaders) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + reader.name);
            std::string error;
            EXPECT_FALSE(reader.read("w", c.bytes, error));
            // The reason is matched as a part of the message, so the wording around it may change.
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
        SCOPED_TRACE(reader.name);
        std::string error;
        std::string cut = Wav(1, 1, 8000, 16, Bytes({0x00, 0x40, 0x00, 0xE0, 0, 0, 0, 0, 0, 0}));
        // The sizes in the headers still promise 10 bytes of samples while 5 are left. The reader
        // has to go by what is there: two whole samples, with the odd byte dropped.
        cut.resize(cut.size() - 5);  // the last two and a half samples are gone
        auto clip = reader.read("cut", cut, error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->samples(), 2);
        EXPECT_EQ(clip->data(), (std::vector<float>{0.5f, -0.25f}));
    }
}

TEST(AudioClipCreate, FillsTheWholeBufferAndRefusesBadSizes) {
    size_t filled = 0;
    auto clip = AudioClip::Create("tone", 100, 2, 50, [&](std::span<float> data) {
        filled = data.size();
        for (float& f : data) f = 0.25f;
    });
    ASSERT_TRUE(clip);
    // The callback gets one value per channel and frame, 100 * 2, and has run by the time Create
    // returns. The length counts frames only: 100 / 50 = 2 s.
    EXPECT_EQ(filled, 200u);
    EXPECT_FLOAT_EQ(clip->length(), 2.f);
    EXPECT_TRUE(clip->hasData());
    EXPECT_EQ(clip->data()[199], 0.25f);

    // Zero or negative sizes are refused, and so is a buffer that is too large: 2^30 frames of 2
    // channels are 2^31 values, one more than a 32-bit int can hold.
    for (auto [length, channels, frequency] :
         {std::tuple{0, 1, 100}, {10, 0, 100}, {10, 1, 0}, {-5, 1, 100}, {1 << 30, 2, 44100}}) {
        EXPECT_FALSE(AudioClip::Create("bad", length, channels, frequency));
    }
    // A stub knows its length but has no samples, so callers must ask hasData() before relying on
    // them.
    auto stub = AudioClip::CreateStub("far", 44100 * 3, 2, 44100);
    ASSERT_TRUE(stub);
    EXPECT_FALSE(stub->hasData());
    EXPECT_FLOAT_EQ(stub->length(), 3.f);
}

// Resources-backed loading, from a temporary asset folder.
class AudioClipLoading : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The test's name is part of the folder name, so tests of this fixture do not see each
        // other's files.
        root_ = std::filesystem::temp_directory_path() /
                ("kestrun_audio_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Opening a file for writing does not create folders, so Write depends on this one being
        // there.
        std::filesystem::create_directories(root_ / "Sounds/SFX");
        engine::Resources::SetRoots({root_});
    }
    void TearDown() override {
        // The engine shuts down first, while the folder it loads from still exists.
        EngineTest::TearDown();
        std::filesystem::remove_all(root_);
    }
    void Write(const std::string& relative, const std::string& bytes) {
        // Binary mode matters on Windows, where text mode would turn each 0x0A byte of a sample
        // into two bytes. The temporary stream closes at the end of the statement, so the file is
        // complete before a test loads it.
        std::ofstream(root_ / relative, std::ios::binary) << bytes;
    }
    std::filesystem::path root_;
};

TEST_F(AudioClipLoading, WavFileIsNamedAfterItsFile) {
    Write("Sounds/SFX/hit.wav", Wav(1, 1, 1000, 16, std::string(500 * 2, '\0')));
    // The path is given without its extension. 500 samples at 1000 Hz give the 0.5 s checked
    // below.
    auto clip = engine::Resources::Load<AudioClip>("Sounds/SFX/hit");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "hit");
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_EQ(engine::Resources::Load<AudioClip>("Sounds/SFX/hit"), clip) << "cached";
}

TEST_F(AudioClipLoading, WavSamplesAreDecodedAtTheirFirstUseFromTheBytesReadAtLoad) {
    std::string pcm;
    // A ramp in which each value differs, so a shifted or swapped sample would show. It runs from
    // -16000 to 15968 and fits 16 bits; the casts keep the two's complement bits of negative
    // values.
    for (int i = 0; i < 1000; ++i) PutU16(pcm, static_cast<uint16_t>(static_cast<int16_t>(i * 32 - 16000)));
    Write("Sounds/SFX/step.wav", Wav(1, 2, 1000, 16, pcm));
    auto clip = engine::Resources::Load<AudioClip>("Sounds/SFX/step");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples(), 500);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_TRUE(clip->hasData()) << "the front end plays it from its samples";
    EXPECT_FALSE(clip->samplesInMemory()) << "loading a scene decodes no sound";
    // The file may change or go once loaded; the clip plays what was loaded.
    std::filesystem::remove(root_ / "Sounds/SFX/step.wav");
    // Held as a reference, so that the last check can compare addresses and show that a second
    // call does not decode again.
    const std::vector<float>& samples = clip->data();
    EXPECT_TRUE(clip->samplesInMemory());
    ASSERT_EQ(samples.size(), 1000u);
    // Sample 517, for example, is 517 * 32 - 16000 = 544, and 544 / 32768 is about 0.0166.
    for (int i : {0, 1, 517, 999}) EXPECT_FLOAT_EQ(samples[i], static_cast<float>(i * 32 - 16000) / 32768.f);
    EXPECT_EQ(&clip->data(), &samples) << "decoded once";
}

TEST_F(AudioClipLoading, OggGivesALengthWithoutSamples) {
    // Builds one Ogg page around one packet. The granule position, written lowest byte first,
    // counts the sample frames up to the end of the page.
    auto page = [](uint64_t granule, const std::string& packet) {
        std::string p = "OggS";
        p += std::string(2, '\0');
        for (int i = 0; i < 8; ++i) p.push_back(static_cast<char>((granule >> (8 * i)) & 0xff));
        p += std::string(12, '\0');  // serial, sequence, checksum
        // One segment, whose length is the next byte. This simple form only suits packets shorter
        // than 255 bytes; longer ones need several segments.
        p.push_back(1);
        p.push_back(static_cast<char>(packet.size()));
        return p + packet;
    };
    std::string id = "\x01vorbis";
    id += std::string(4, '\0');
    id.push_back(2);  // channels
    std::string rate;
    PutU32(rate, 22050);
    id += rate + std::string(13, '\0');
    // The second packet is not real audio, so the length can only come from the last granule
    // position: 22050 * 4 frames at 22050 Hz are 4 s.
    Write("Sounds/SFX/music.ogg", page(0, id) + page(22050 * 4, "audio"));
    auto clip = engine::Resources::Load<AudioClip>("Sounds/SFX/music");
    ASSERT_TRUE(clip);
    EXPECT_FALSE(clip->hasData());
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_FLOAT_EQ(clip->length(), 4.f);
    EXPECT_EQ(clip->sourceFile(), root_ / "Sounds/SFX/music.ogg");
}

TEST_F(AudioClipLoading, JsonToneDescribesAGeneratedClip) {
    engine::Resources::AddMemoryText("Sounds/SFX/beep",
                                     R"({"seconds": 0.5, "tone": "square", "toneHz": 100, "gain": 0.25,
                                         "sampleRate": 1000, "channels": 2})");
    auto clip = engine::Resources::Load<AudioClip>("Sounds/SFX/beep");
    // Removed before the first assertion, so a failure cannot leave the text behind for later
    // tests. The clip no longer needs it.
    engine::Resources::RemoveMemoryText("Sounds/SFX/beep");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples(), 500);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->data()[0], 0.25f);
    EXPECT_EQ(clip->data()[1], 0.25f);
    // 1000 Hz / 100 Hz makes a period of 10 frames: five at 0.25, then five at -0.25. Frame 6 is
    // in the second half, and its first channel is at index 2 * 6.
    EXPECT_EQ(clip->data()[2 * 6], -0.25f) << "second half of the first 10-sample period";

    Write("Sounds/SFX/long.json", R"({"seconds": 90, "stub": true})");
    auto stub = engine::Resources::Load<AudioClip>("Sounds/SFX/long");
    ASSERT_TRUE(stub);
    EXPECT_FALSE(stub->hasData());
    EXPECT_FLOAT_EQ(stub->length(), 90.f);
}

TEST_F(AudioClipLoading, BrokenFilesAreOneErrorAndMissingOnesAreSilent) {
    // The RIFF and WAVE marks are right, but the four bytes after them are too few for a chunk
    // header.
    Write("Sounds/SFX/bad.wav", "RIFF????WAVEjunk");
    Write("Sounds/SFX/odd.json", R"({"seconds": 1, "tone": "kazoo"})");
    Write("Sounds/SFX/neg.json", R"({"seconds": -1})");
    EXPECT_FALSE(engine::Resources::Load<AudioClip>("Sounds/SFX/bad"));
    EXPECT_FALSE(engine::Resources::Load<AudioClip>("Sounds/SFX/odd"));
    EXPECT_FALSE(engine::Resources::Load<AudioClip>("Sounds/SFX/neg"));
    EXPECT_EQ(CountLogged("[AudioClip.Load] Sounds/SFX/bad: "), 1u);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "[AudioClip.Load] Sounds/SFX/odd: unknown \"tone\" kazoo"));
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "[AudioClip.Load] Sounds/SFX/neg:"));
    // Counted after the three expected errors, so that only a line from the missing clip could
    // change it. A caller may therefore probe for an optional sound without filling the log.
    const size_t before = logs_.size();
    EXPECT_FALSE(engine::Resources::Load<AudioClip>("Sounds/SFX/nothing"));
    EXPECT_EQ(logs_.size(), before);
}

}  // namespace
}  // namespace engine_audio_test
