#include "engine/audio/AudioClip.h"

#include <atomic>
#include <map>
#include "engine/audio/Vorbis.h"
#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/scene/Resources.h"

namespace ec {
namespace {
std::atomic<std::uint64_t> g_nextId{1};

struct ClipCache {
    // Null entries remember a failed load, so it is reported once.
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
};
ClipCache& Cache() { return RunState::Get<ClipCache>(); }

std::shared_ptr<AudioClip> ReadClip(std::string_view path) {
    // The game's sounds ship as Ogg Vorbis; a WAV of the same name is read where there is no Ogg.
    const std::filesystem::path base = Resources::Root() / std::string(path);
    std::filesystem::path file = std::filesystem::path(base).concat(".ogg");
    DataFileError readError;
    auto data = ReadDataFile(file, kMaxMediaFileBytes, readError);
    const bool ogg = data || !readError.missing;
    if (!ogg) {
        file = std::filesystem::path(base).concat(".wav");
        readError = {};
        data = ReadDataFile(file, kMaxMediaFileBytes, readError);
    }
    if (!data) {
        if (readError.missing) log::Warn("audio: no sound \"{}\" ({}.ogg is missing)", path, base.string());
        else log::Error("audio: {}: {}", file.string(), readError.why);
        return nullptr;
    }
    const std::vector<std::uint8_t> bytes(data->begin(), data->end());
    std::string error;
    auto pcm = ogg ? DecodeOggVorbis(bytes, error) : DecodeWav(bytes, error);
    if (!pcm) {
        log::Error("audio: {}: {}", file.string(), error);
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::string(path), std::move(*pcm));
}
}  // namespace

AudioClip::AudioClip(std::string name, PcmData pcm) : name_(std::move(name)), pcm_(std::move(pcm)), id_(g_nextId++) {}

float AudioClip::Length() const {
    return pcm_.sampleRate > 0 ? static_cast<float>(Samples()) / static_cast<float>(pcm_.sampleRate) : 0.0f;
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path) {
    if (path.empty()) return nullptr;
    auto& clips = Cache().clips;
    if (auto it = clips.find(path); it != clips.end()) return it->second;
    auto clip = ReadClip(path);
    clips.emplace(std::string(path), clip);
    return clip;
}

}  // namespace ec
