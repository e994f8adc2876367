// Screenshots of both locations, drawn offscreen with software GL: each must
// show a picture, not one flat colour.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <stb/stb_image.h>

namespace ec::app {
namespace {

// The defaults describe the worst picture, one colour over the whole area.
struct Picture {
    int width = 0, height = 0;
    double dominantShare = 1.0;  // share of the most common colour
    std::size_t colours = 0;
};

// Has the program write a screenshot and measures its colours. Gives nothing when the program does
// not exit with 0 or the PNG cannot be read.
std::optional<Picture> Take(const std::string& args, const std::filesystem::path& png) {
    const auto dir = std::filesystem::temp_directory_path() / ("ec-shot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string cmd = "SDL_VIDEODRIVER=offscreen " + std::string(EC_BINARY) + " --data-dir '" + (dir / "data").string() +
                            "' --screenshot '" + png.string() + "' " + args + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    int w = 0, h = 0, n = 0;
    // The final 3 asks for RGB whatever the PNG holds, which the step of three bytes per pixel
    // below relies on.
    unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &n, 3);
    if (!pixels) return std::nullopt;
    std::map<unsigned, std::size_t> counts;
    for (int i = 0; i < w * h; ++i) {
        const unsigned char* p = pixels + 3 * i;
        // Keeps the top five bits of each channel, so tiny shade differences do not count as new
        // colours. For example, (255, 128, 7) becomes 31, 16, 0 and the key 32256.
        counts[(p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3)]++;
    }
    stbi_image_free(pixels);
    std::size_t top = 0;
    for (auto& [c, k] : counts) top = std::max(top, k);
    // With 540 by 960 pixels, a share below 0.9 means that the top colour covers fewer than 466560
    // of 518400.
    return Picture{w, h, static_cast<double>(top) / (w * h), counts.size()};
}

TEST(Screenshot, RoomAndEarAreDrawn) {
    const auto dir = std::filesystem::temp_directory_path();
    const auto room = Take("--at 4", dir / "ec-room.png");
    // Only the first picture may skip the test. Once it has been drawn, offscreen drawing is known
    // to work, so a missing second picture is a failure.
    if (!room) GTEST_SKIP() << "no offscreen OpenGL on this machine";
    EXPECT_EQ(room->width, 540);
    EXPECT_EQ(room->height, 960);
    EXPECT_LT(room->dominantShare, 0.9);
    EXPECT_GT(room->colours, 50u);
    const auto ear = Take("--start-level 8 --at 3", dir / "ec-ear.png");
    ASSERT_TRUE(ear.has_value());
    EXPECT_LT(ear->dominantShare, 0.9);
    EXPECT_GT(ear->colours, 50u);
}

}  // namespace
}  // namespace ec::app
