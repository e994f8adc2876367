/*
 * Turns a font file into a distance-field atlas with glyph metrics in ems, and serves glyph and
 * kerning lookups from it. Load reads the file, then takes the atlas from the cache file when its
 * key matches; otherwise it bakes one and writes the cache. The default font is loaded at most
 * once, on a background thread or in the first call of Default, which waits for the thread and
 * takes its result. The cache path is read when that load starts, so SetAtlasCache must come
 * earlier.
 */
#include "engine/gl/Font.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include <thread>
#ifdef __linux__
#include <sched.h>
#endif
#include <stb_truetype.h>
#include <fmt/format.h>
#include "engine/core/DataFile.h"
#include "engine/core/Log.h"

namespace ec {
namespace {

constexpr int kPadding = 6;         // texels of distance field around each glyph
constexpr int kAtlasWidth = 1024;
constexpr float kOnEdge = 128.0f;
// Stored values change by 128 / 6, about 21.3, per texel: 128 on the outline, 0 six texels
// outside, 255 just under six texels inside.
constexpr float kDistanceScale = kOnEdge / kPadding;

// The processors this process may run on (its affinity), which can be fewer
// than the machine has.
unsigned UsableCpus() {
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
#endif
    return std::thread::hardware_concurrency();
}

// The web build ships only these glyphs of the font (EC_WEB_FONT_CHARACTERS
// in web/Web.cmake): a character added here goes there too.
std::vector<char32_t> Characters() {
    std::vector<char32_t> cs;
    for (char32_t c = 32; c < 127; ++c) cs.push_back(c);
    for (char32_t c = 160; c < 256; ++c) cs.push_back(c);
    for (char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2713, 0x2714, 0x2605,
                       0x2190, 0x2191, 0x2192, 0x2193, 0x2665})
        cs.push_back(c);
    return cs;
}

std::uint64_t AtlasKey(const std::vector<unsigned char>& fontFile) {
    // FNV-1a over the font file and every setting the bake reads.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    mix(fontFile.data(), fontFile.size());
    // Any new setting that changes the baked texels belongs in this list, or a cache baked with
    // the old value would still match.
    const float settings[] = {Font::kBakePixels, static_cast<float>(kPadding), kOnEdge, static_cast<float>(kAtlasWidth)};
    mix(settings, sizeof settings);
    const std::vector<char32_t> cs = Characters();
    mix(cs.data(), cs.size() * sizeof(char32_t));
    return h;
}

}  // namespace

Font::Font() : info_(std::make_unique<stbtt_fontinfo>()) {}
Font::~Font() = default;

std::filesystem::path& AtlasCacheFile() {
    static std::filesystem::path file;
    return file;
}

void Font::SetAtlasCache(std::filesystem::path file) { AtlasCacheFile() = std::move(file); }

namespace {
// Browsers without threads load the font on first use.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

// tried stays true after a failed load, so the error is logged once and Default keeps returning
// null. The worker never touches these fields; it only hands back a value.
struct DefaultFont {
    bool tried = false;
    std::unique_ptr<Font> font;
    std::future<std::pair<std::unique_ptr<Font>, std::string>> loading;
};

DefaultFont& TheDefault() {
    static DefaultFont d;
    return d;
}

std::pair<std::unique_ptr<Font>, std::string> LoadDefault(const std::filesystem::path& cache) {
    std::string error;
    std::unique_ptr<Font> font = Font::Load(Font::kDefaultPath, error, cache);
    return {std::move(font), std::move(error)};
}

void Keep(DefaultFont& d, std::pair<std::unique_ptr<Font>, std::string> loaded) {
    d.font = std::move(loaded.first);
    if (!d.font) log::Error("the UI font could not be loaded: {}", loaded.second);
}
}  // namespace

void Font::LoadDefaultInBackground() {
    DefaultFont& d = TheDefault();
    // Without threads tried stays false, which leaves the load to Default.
    if (!kThreads || d.tried) return;
    d.tried = true;
    d.loading = std::async(std::launch::async, LoadDefault, AtlasCacheFile());
}

bool Font::DefaultReady() {
    const DefaultFont& d = TheDefault();
    // An invalid future means that no background load is pending; if none was ever started,
    // Default still does the whole load itself.
    return !d.loading.valid() || d.loading.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

const Font* Font::Default() {
    DefaultFont& d = TheDefault();
    if (d.loading.valid()) {
        // get() blocks until the worker is done and leaves the future invalid, so this branch runs
        // once; later calls find tried set.
        Keep(d, d.loading.get());
    } else if (!d.tried) {
        d.tried = true;
        Keep(d, LoadDefault(AtlasCacheFile()));
    }
    return d.font.get();
}

std::unique_ptr<Font> Font::Load(const std::filesystem::path& path, std::string& error,
                                 const std::filesystem::path& atlasCache) {
    DataFileError readError;
    const auto data = ReadDataFile(path, kMaxMediaFileBytes, readError);
    if (!data) {
        error = fmt::format("'{}' {}", path.string(), readError.why);
        return nullptr;
    }
    std::unique_ptr<Font> f(new Font());
    // stbtt_InitFont keeps a pointer into file_, and Kerning reads through it later, so these
    // bytes must neither move nor change from here on.
    f->file_.assign(data->begin(), data->end());
    stbtt_fontinfo& info = *f->info_;
    // stb_truetype is given no length, hence the test for an empty file first. Index 0 takes the
    // first face of a font collection.
    if (f->file_.empty() || !stbtt_InitFont(&info, f->file_.data(), stbtt_GetFontOffsetForIndex(f->file_.data(), 0))) {
        error = fmt::format("'{}' is not a font file", path.string());
        return nullptr;
    }
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, kBakePixels);
    f->scale_ = scale;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float em = 1.0f / kBakePixels;
    f->ascent_ = static_cast<float>(ascent) * scale * em;
    f->descent_ = static_cast<float>(descent) * scale * em;
    // The descent is negative below the baseline, so subtracting it adds. With 2048 units per em,
    // ascent 1536, descent -512 and gap 0 give 0.75, -0.25 and a line height of 1.0 em.
    f->lineHeight_ = static_cast<float>(ascent - descent + gap) * scale * em;

    const std::uint64_t key = AtlasKey(f->file_);
    if (!atlasCache.empty() && f->ReadAtlas(atlasCache, key)) return f;
    f->Bake();
    if (!atlasCache.empty()) f->WriteAtlas(atlasCache, key);
    return f;
}

void Font::Bake() {
    stbtt_fontinfo& info = *info_;
    const float scale = scale_;
    const float em = 1.0f / kBakePixels;
    // Bake every glyph, then shelf-pack them into rows of the atlas.
    struct Baked {
        char32_t c;
        int w, h, xoff, yoff;
        // Null for a glyph without an outline, such as the space; otherwise owned here until the
        // copy loop frees it.
        unsigned char* pixels;
        float advance;
    };
    std::vector<Baked> baked;
    for (char32_t c : Characters()) {
        const int cp = static_cast<int>(c);
        // Characters the font lacks are left out, so Find answers them with missing_. The space is
        // kept regardless, for its advance.
        if (c != ' ' && stbtt_FindGlyphIndex(&info, cp) == 0) continue;
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&info, cp, &adv, &lsb);
        baked.push_back(Baked{c, 0, 0, 0, 0, nullptr, static_cast<float>(adv) * scale * em});
    }
    // Distance fields are slow to compute (about 0.7 ms a glyph): spread them
    // over a few threads, each on its own glyphs; the font data is only read.
    const unsigned workers = std::clamp(UsableCpus(), 1u, 16u);
    // With 4 workers, number 1 takes glyphs 1, 5, 9 and so on. No two write the same entry, and
    // `baked` has its final size by now, so the references stay valid.
    auto bake = [&](unsigned first) {
        for (std::size_t i = first; i < baked.size(); i += workers) {
            Baked& b = baked[i];
            b.pixels = stbtt_GetCodepointSDF(&info, scale, static_cast<int>(b.c), kPadding, static_cast<unsigned char>(kOnEdge),
                                             kDistanceScale, &b.w, &b.h, &b.xoff, &b.yoff);
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < workers; ++t) threads.emplace_back(bake, t);
    bake(0);
    for (std::thread& t : threads) t.join();
    int x = 1, y = 1, rowHeight = 0;
    struct Place {
        int x, y;
    };
    std::vector<Place> places;
    for (const Baked& b : baked) {
        // One blank texel separates glyphs, so filtering at an edge does not pick up the
        // neighbour. At x = 1000 a glyph 23 wide still fits (1024); one 24 wide starts a new row.
        if (x + b.w + 1 > kAtlasWidth) {
            x = 1;
            y += rowHeight + 1;
            rowHeight = 0;
        }
        places.push_back({x, y});
        x += b.w + 1;
        rowHeight = std::max(rowHeight, b.h);
    }
    atlasWidth_ = kAtlasWidth;
    atlasHeight_ = 1;
    while (atlasHeight_ < y + rowHeight + 1) atlasHeight_ *= 2;
    atlas_.assign(static_cast<std::size_t>(atlasWidth_) * static_cast<std::size_t>(atlasHeight_), 0);
    const glm::vec2 texel{1.0f / static_cast<float>(atlasWidth_), 1.0f / static_cast<float>(atlasHeight_)};
    for (std::size_t i = 0; i < baked.size(); ++i) {
        const Baked& b = baked[i];
        const Place& p = places[i];
        for (int row = 0; row < b.h; ++row)
            std::copy_n(b.pixels + static_cast<std::ptrdiff_t>(row) * b.w, b.w,
                        atlas_.begin() + static_cast<std::ptrdiff_t>((p.y + row) * atlasWidth_ + p.x));
        Glyph g;
        g.advance = b.advance;
        if (b.pixels) {
            g.uvMin = glm::vec2(p.x, p.y) * texel;
            g.uvMax = glm::vec2(p.x + b.w, p.y + b.h) * texel;
            // yoff counts downwards from the baseline to the bitmap's top row; offset is the lower
            // left corner with y upwards. With yoff = -30 and h = 40 it is 30 - 40 = -10 texels,
            // ten below the baseline.
            g.offset = glm::vec2(static_cast<float>(b.xoff), static_cast<float>(-b.yoff - b.h)) * em;
            g.size = glm::vec2(static_cast<float>(b.w), static_cast<float>(b.h)) * em;
            stbtt_FreeSDF(b.pixels, nullptr);
        }
        glyphs_[b.c] = g;
    }
    missing_ = glyphs_.count(U'?') ? glyphs_[U'?'] : Glyph{};
}

// The atlas file: a header (magic, version, key, width, height, glyph count),
// the glyphs (code point and nine floats each) in code point order, then one
// byte per texel. Anything else in its place is baked over.
namespace {
// Change this when the layout or the baking method changes while the key stays the same; otherwise
// older files would still be accepted.
constexpr char kAtlasMagic[8] = {'E', 'C', 'S', 'D', 'F', 'A', 'T', '1'};
constexpr std::size_t kGlyphBytes = 4 + 9 * 4;
constexpr std::size_t kHeaderBytes = 8 + 8 + 4 + 4 + 4;

template <class T> void Put(std::string& out, const T& v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); }
// memcpy because `at` need not be aligned for T. Nothing is checked here: the caller makes sure
// that the bytes are there.
template <class T> T Take(const char*& at) {
    T v;
    std::memcpy(&v, at, sizeof v);
    at += sizeof v;
    return v;
}
}  // namespace


bool Font::ReadAtlas(const std::filesystem::path& file, std::uint64_t key) {
    // Only a regular file of at most an atlas's size: a FIFO or a device in
    // its place would hang the launch.
    constexpr std::uintmax_t kMaxBytes = kHeaderBytes + 4096 * kGlyphBytes + std::uintmax_t{kAtlasWidth} * 4096;
    DataFileError error;
    const std::optional<std::string> read = ReadDataFile(file, kMaxBytes, error);
    if (!read) return false;
    const std::string& bytes = *read;
    if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kAtlasMagic, 8) != 0) return false;
    const char* at = bytes.data() + 8;
    const auto storedKey = Take<std::uint64_t>(at);
    const auto width = Take<std::uint32_t>(at);
    const auto height = Take<std::uint32_t>(at);
    const auto count = Take<std::uint32_t>(at);
    if (storedKey != key || width != kAtlasWidth || height == 0 || height > 4096 || count > 4096) return false;
    // An exact match lets the loop below read without further checks. 200 glyphs and a 1024 x 512
    // atlas make 28 + 8000 + 524288 = 532316 bytes.
    if (bytes.size() != kHeaderBytes + count * kGlyphBytes + std::size_t{width} * height) return false;
    std::unordered_map<char32_t, Glyph> glyphs;
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto c = Take<std::uint32_t>(at);
        float v[9];
        for (float& x : v) x = Take<float>(at);
        glyphs[static_cast<char32_t>(c)] = Glyph{{v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]}, {v[6], v[7]}, v[8]};
    }
    // Members change only from here, after the last check, so a refused cache leaves the font as
    // it was for Bake.
    atlasWidth_ = static_cast<int>(width);
    atlasHeight_ = static_cast<int>(height);
    atlas_.assign(reinterpret_cast<const std::uint8_t*>(at), reinterpret_cast<const std::uint8_t*>(bytes.data() + bytes.size()));
    glyphs_ = std::move(glyphs);
    missing_ = glyphs_.count(U'?') ? glyphs_[U'?'] : Glyph{};
    return true;
}

// Failures are silent: the font in memory is complete, and the next Load bakes again.
void Font::WriteAtlas(const std::filesystem::path& file, std::uint64_t key) const {
    std::string out(kAtlasMagic, 8);
    Put(out, key);
    Put(out, static_cast<std::uint32_t>(atlasWidth_));
    Put(out, static_cast<std::uint32_t>(atlasHeight_));
    Put(out, static_cast<std::uint32_t>(glyphs_.size()));
    std::vector<char32_t> order;
    for (const auto& [c, g] : glyphs_) order.push_back(c);
    std::sort(order.begin(), order.end());
    for (char32_t c : order) {
        const Glyph& g = glyphs_.at(c);
        Put(out, static_cast<std::uint32_t>(c));
        for (float x : {g.uvMin.x, g.uvMin.y, g.uvMax.x, g.uvMax.y, g.offset.x, g.offset.y, g.size.x, g.size.y, g.advance})
            Put(out, x);
    }
    out.append(reinterpret_cast<const char*>(atlas_.data()), atlas_.size());
    // Written beside and moved into place, so a run cut short leaves no half file.
    std::error_code ec;
    std::filesystem::path part = file;
    part += ".part";
    std::filesystem::remove(part, ec);  // a symlink there is not written through
    {
        // Scoped so that the stream is closed before the rename. flush is tested as well, because
        // a successful write may have got no further than the buffer.
        std::ofstream o(part, std::ios::binary | std::ios::trunc);
        if (!o || !o.write(out.data(), static_cast<std::streamsize>(out.size())) || !o.flush()) {
            o.close();
            std::filesystem::remove(part, ec);
            return;
        }
    }
    std::filesystem::rename(part, file, ec);
    if (ec) std::filesystem::remove(part, ec);
}

const Glyph& Font::Find(char32_t c) const {
    auto it = glyphs_.find(c);
    return it != glyphs_.end() ? it->second : missing_;
}

// Asks stb_truetype once per ordered pair and remembers the answer in ems, zero included. It fills
// kerning_ without a lock although it is const, so calls on one font must not overlap.
float Font::Kerning(char32_t a, char32_t b) const {
    // 'A' then 'V' gives 0x4100000056. The cast comes first because a 32-bit value cannot be
    // shifted by 32.
    const std::uint64_t key = (static_cast<std::uint64_t>(a) << 32) | b;
    auto it = kerning_.find(key);
    if (it != kerning_.end()) return it->second;
    const int k = stbtt_GetCodepointKernAdvance(info_.get(), static_cast<int>(a), static_cast<int>(b));
    const float v = static_cast<float>(k) * scale_ / kBakePixels;
    kerning_.emplace(key, v);
    return v;
}

}  // namespace ec
