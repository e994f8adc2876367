// PNG sprites: a folder's pictures register under their paths there, bad
// files are skipped with a warning, and every picture the shipped UI names
// exists (a misspelt name would only draw a plain rectangle).
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>
#include <nlohmann/json.hpp>
#include <stb_image_write.h>
#include "engine/core/Log.h"
#include "engine/gl/Sprites.h"
#include "engine/scene/Resources.h"

namespace ec {
namespace {

namespace fs = std::filesystem;

TEST(SpritesFolder, RegistersEachPngByItsPathAndSkipsWhatIsNoPicture) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const fs::path dir = fs::temp_directory_path() / ("ec-sprites-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Nested");
    // Four RGBA pixels with alphas 255, 128, 0 and 40, so the byte comparison below also fails if
    // loading scales colours by alpha or clears transparent pixels. A row is 2 * 4 = 8 bytes, the
    // stride passed to the writer.
    const std::uint8_t px[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 40};
    ASSERT_TRUE(stbi_write_png((dir / "Nested" / "Tiny.png").c_str(), 2, 2, 4, px, 8));
    std::ofstream(dir / "Broken.png") << "not a picture";
    std::ofstream(dir / "notes.txt") << "ignored";
    log::ResetCounts();

    EXPECT_EQ(Sprites::RegisterFolder(dir), 1);
    EXPECT_EQ(log::Count(log::Level::Warn), 1);  // Broken.png
    EXPECT_TRUE(Sprites::Has("Nested/Tiny"));
    EXPECT_FALSE(Sprites::Has("Broken"));
    EXPECT_FALSE(Sprites::Has("notes"));
    const auto& all = Sprites::Bitmaps();
    // Bitmaps carry the lower-case name, while Has above also finds the mixed-case spelling.
    auto it = std::find_if(all.begin(), all.end(), [](const SpriteBitmap& b) { return b.name == "nested/tiny"; });
    ASSERT_NE(it, all.end());
    // The size must hold before the pixels are compared, because std::equal reads 16 bytes from
    // rgba without checking its end.
    ASSERT_EQ(it->width, 2);
    ASSERT_EQ(it->height, 2);
    EXPECT_TRUE(std::equal(std::begin(px), std::end(px), it->rgba.begin()));
    EXPECT_EQ(Sprites::RegisterFolder(dir / "missing"), 0);
    fs::remove_all(dir);
}

TEST(SpritesFolder, EveryPictureTheShippedUiNamesExists) {
    ASSERT_GT(Sprites::RegisterFolder(Resources::Root() / "UI/Sprites"), 10);
    int named = 0;
    std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& j, const std::string& file) {
        if (j.is_array())
            for (const auto& v : j) walk(v, file);
        // Arrays stop here once their elements are walked, as do plain values and the discarded
        // result of a file that does not parse.
        if (!j.is_object()) return;
        std::vector<std::string> names;
        if (j.value("type", "") == "Image" && j.contains("sprite")) names.push_back(j["sprite"]);
        if (j.value("type", "") == "ConfettiBurst")
            for (const auto& s : j.value("sprites", nlohmann::json::array())) names.push_back(s);
        for (const std::string& n : names) {
            ++named;
            EXPECT_TRUE(Sprites::Shape(n) || Sprites::Has(n)) << file << ": no sprite named '" << n << "'";
        }
        // Descends into every member, whatever its key, so pictures nested at any depth are
        // reached.
        for (const auto& [k, v] : j.items()) walk(v, file);
    };
    for (const auto& e : fs::recursive_directory_iterator(Resources::Root()))
        if (e.path().extension() == ".json") walk(nlohmann::json::parse(std::ifstream(e.path()), nullptr, false), e.path().string());
    // Without a minimum, a walk that found no names would pass with nothing checked.
    EXPECT_GT(named, 100);
}

}  // namespace
}  // namespace ec
