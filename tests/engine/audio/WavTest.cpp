// Sound files: the formats the game reads, refusals of damaged files, and the
// project's own generated sounds.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <gtest/gtest.h>
#include "engine/audio/AudioClip.h"
#include "engine/audio/Vorbis.h"
#include "engine/audio/Wav.h"
#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"

namespace ec {
namespace {

// Tests the sound readers on bytes made in memory, then on real files through AudioClip. Header
// builds WAV files the encoder itself does not write: it encodes an empty sound and patches the
// format, the bit depth and the data size, while the remaining fields keep the values of an empty
// 16-bit file. The decoder tests feed on these and on encoded samples, cut short or altered. The
// clip tests use the fixture's asset folder and count log lines, so the order of their loads
// matters.
std::vector<std::uint8_t> Header(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                                 const std::vector<std::uint8_t>& data) {
    PcmData empty;
    empty.channels = channels;
    empty.sampleRate = static_cast<int>(rate);
    auto out = EncodeWav(empty);  // 44-byte 16-bit header
    // WAV fields are little-endian and these two values fit in one byte, so writing the low byte
    // is enough; the high one is already 0.
    out[20] = static_cast<std::uint8_t>(format);
    out[34] = static_cast<std::uint8_t>(bits);
    const auto size = static_cast<std::uint32_t>(data.size());
    // Copied in the machine's own byte order, which matches the file only on a little-endian host.
    // Without this the header would still announce zero bytes of data.
    std::memcpy(&out[40], &size, 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

TEST(Wav, SixteenBitRoundTrip) {
    PcmData pcm;
    pcm.channels = 2;
    pcm.sampleRate = 22050;
    // The extremes of 16 bits and both signs, so a decoder that clips or loses the sign is caught.
    // Six samples in two channels make the three frames checked below.
    pcm.samples = {0, 1000, -1000, 32767, -32768, 7};
    std::string error;
    auto back = DecodeWav(EncodeWav(pcm), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->channels, 2);
    EXPECT_EQ(back->sampleRate, 22050);
    EXPECT_EQ(back->samples, pcm.samples);
    EXPECT_EQ(back->Frames(), 3u);
}

TEST(Wav, EightBitAndFloatSamples) {
    std::string error;
    auto u8 = DecodeWav(Header(1, 1, 8000, 8, {128, 255, 0}), error);
    ASSERT_TRUE(u8) << error;
    // Eight-bit samples are unsigned around 128: 255 becomes 127 x 256 = 32512 and 0 becomes -128
    // x 256 = -32768.
    EXPECT_EQ(u8->samples, (std::vector<std::int16_t>{0, 127 << 8, -32768}));
    std::vector<std::uint8_t> floats(12);
    const float values[] = {0.5f, -2.0f, std::numeric_limits<float>::quiet_NaN()};
    std::memcpy(floats.data(), values, 12);
    auto f32 = DecodeWav(Header(3, 1, 8000, 32, floats), error);
    ASSERT_TRUE(f32) << error;
    // Floats are scaled by 32767: 0.5 gives 16383.5, rounded to 16384. The -2 is held at -1 and
    // becomes -32767, and a value that is not a number turns into silence.
    EXPECT_EQ(f32->samples, (std::vector<std::int16_t>{16384, -32767, 0}));
}

TEST(Wav, DamagedFilesAreRefusedWithAReason) {
    PcmData pcm;
    pcm.samples = {1, 2, 3, 4};
    const auto good = EncodeWav(pcm);
    std::string error;
    // Eight bytes end before even the WAVE mark that follows the RIFF size.
    EXPECT_FALSE(DecodeWav(std::vector<std::uint8_t>(good.begin(), good.begin() + 8), error));
    auto truncated = good;
    // The data chunk still announces 8 bytes for its four samples, but only 5 are left.
    truncated.resize(good.size() - 3);
    EXPECT_FALSE(DecodeWav(truncated, error));
    EXPECT_NE(error.find("past the end"), std::string::npos);
    EXPECT_FALSE(DecodeWav(Header(1, 6, 44100, 16, {0, 0}), error)) << "six channels";
    EXPECT_FALSE(DecodeWav(Header(2, 1, 44100, 4, {0, 0}), error)) << "ADPCM";
    EXPECT_FALSE(DecodeWav(Header(1, 1, 0, 16, {0, 0}), error)) << "rate 0";
    auto noData = good;
    // Renames the data chunk in place. The decoder has to step over a chunk it does not know and
    // then report that none held the samples.
    std::memcpy(&noData[36], "junk", 4);
    EXPECT_FALSE(DecodeWav(noData, error));
    EXPECT_EQ(error, "no data chunk");
}

using Clips = test::EngineFixture;

TEST_F(Clips, TheGeneratedSoundsAreShortMonoAndNotSilent) {
    for (const char* name : {"Audio/Click", "Audio/Pop"}) {
        auto clip = AudioClip::Load(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_EQ(clip->Frequency(), 44100);
        EXPECT_GT(clip->Length(), 0.01f);
        EXPECT_LT(clip->Length(), 0.2f);
        int peak = 0;
        for (auto s : clip->Pcm().samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 8000) << name;
        // A last sample far from zero would be heard as a click when the sound stops.
        EXPECT_LT(std::abs(clip->Pcm().samples.back()), 200) << name << " ends quietly";
    }
    // Compares the pointers, not the contents: both calls must hand out the same clip object.
    EXPECT_EQ(AudioClip::Load("Audio/Click"), AudioClip::Load("Audio/Click")) << "loaded once per run";
}

// Without a device a sound's length comes from its last page: it must be the
// decoded length, or a headless run would time its sounds differently.
TEST(Vorbis, ItsFirstAndLastPagesGiveEveryShippedSoundItsDecodedLength) {
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(EC_ASSETS_DIR) / "Audio")) {
        if (entry.path().extension() != ".ogg") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        const auto info = ReadOggVorbisInfo(bytes, error);
        const auto pcm = DecodeOggVorbis(bytes, error);
        // Both results are checked before the lines below look into them.
        ASSERT_TRUE(info && pcm) << entry.path() << ": " << error;
        EXPECT_EQ(info->frames, pcm->Frames()) << entry.path();
        EXPECT_EQ(info->channels, pcm->channels) << entry.path();
        EXPECT_EQ(info->sampleRate, pcm->sampleRate) << entry.path();
        ++seen;
    }
    // Keeps the test from passing on an empty folder, where the loop would compare nothing.
    EXPECT_GT(seen, 10);
    std::string error;
    // Starts with the mark of an Ogg page but stops well before the page's 27-byte header is
    // complete, so the reader must check the length and not just the mark.
    const std::vector<std::uint8_t> junk{'O', 'g', 'g', 'S', 0, 2, 'x'};
    EXPECT_FALSE(ReadOggVorbisInfo(junk, error));
    EXPECT_FALSE(error.empty());
}

TEST_F(Clips, MissingAndMalformedFilesGiveNoSoundAndOneLine) {
    // Comes first because std::ofstream creates no folders: Audio must exist under the asset
    // folder before the next line can write into it.
    WriteAssetText("Audio/Broken.wav.unused", "");
    std::ofstream(assets / "Audio" / "Broken.wav") << "RIFF....WAVEjunk";
    log::ResetCounts();
    EXPECT_EQ(AudioClip::Load("Audio/Nothing"), nullptr);
    // The second request for the same missing sound stays quiet, so the warning count below is 1
    // and not 2.
    EXPECT_EQ(AudioClip::Load("Audio/Nothing"), nullptr);
    EXPECT_EQ(log::Count(log::Level::Warn), 1);
    EXPECT_EQ(AudioClip::Load("Audio/Broken"), nullptr);
    EXPECT_EQ(log::Count(log::Level::Error), 1);
    // A damaged Ogg is refused too, and wins over a good WAV of the same name.
    std::ofstream(assets / "Audio" / "Damaged.ogg") << "OggS\0\2 not a Vorbis stream";
    const auto wav = EncodeWav(PcmData{});
    std::ofstream(assets / "Audio" / "Damaged.wav", std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    EXPECT_EQ(AudioClip::Load("Audio/Damaged"), nullptr);
    EXPECT_EQ(log::Count(log::Level::Error), 2);
    EXPECT_EQ(AudioClip::Load(""), nullptr);

    // With no device a sound is read for its length only: damage past its
    // first page (here its setup header) shows, once, when it is decoded.
    std::ifstream in(std::filesystem::path(EC_ASSETS_DIR) / "Audio" / "Click.ogg", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fill below writes up to byte 300, so a shorter file must stop the test here.
    ASSERT_GT(bytes.size(), 400u);
    std::fill(bytes.begin() + 120, bytes.begin() + 300, '\0');
    std::ofstream(assets / "Audio" / "Scratched.ogg", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    auto scratched = AudioClip::Load("Audio/Scratched");
    ASSERT_NE(scratched, nullptr);
    // The length is still known, as the last page that gives it was left alone.
    EXPECT_GT(scratched->Length(), 0.01f);
    // Still the two errors from before: loading alone has not noticed the damage.
    EXPECT_EQ(log::Count(log::Level::Error), 2);
    EXPECT_TRUE(scratched->Pcm().samples.empty());
    // The first call tried to decode and logged the third error. This one must give the same empty
    // result without trying, or at least without logging, again.
    EXPECT_TRUE(scratched->Pcm().samples.empty());
    EXPECT_EQ(log::Count(log::Level::Error), 3);
}

}  // namespace
}  // namespace ec
