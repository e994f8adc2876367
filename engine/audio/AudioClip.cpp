/*
 * Turns a resource path into a shared sound and hands out its samples. Load answers from the run's
 * cache and reads the disk on a miss; the reader then builds either a clip with its samples ready
 * or one that still holds the encoded Ogg bytes. Pcm() turns those bytes into samples at its first
 * call, changing the clip behind a const method and without a lock, so two threads must not make
 * that first call together.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>
#include <map>
#include "engine/audio/AudioDevice.h"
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
    // concat appends to the whole name where replace_extension would cut at a dot: "Audio/v1.2"
    // gives "Audio/v1.2.ogg", not "Audio/v1.ogg".
    std::filesystem::path file = std::filesystem::path(base).concat(".ogg");
    DataFileError readError;
    auto data = ReadDataFile(file, kMaxMediaFileBytes, readError);
    // An Ogg that exists but cannot be read still counts as the Ogg, so its error is reported
    // instead of a WAV quietly taking its place.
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
    std::vector<std::uint8_t> bytes(data->begin(), data->end());
    std::string error;
    if (ogg) {
        const auto info = ReadOggVorbisInfo(bytes, error);
        if (!info) {
            log::Error("audio: {}: {}", file.string(), error);
            return nullptr;
        }
        // With a device open the sound is decoded now, not at its first play;
        // an unknown length (no last page) is only known by decoding.
        if (!AudioDevice::Backend() && info->frames > 0)
            return std::make_shared<AudioClip>(std::string(path), *info, std::move(bytes));
    }
    auto pcm = ogg ? DecodeOggVorbis(bytes, error) : DecodeWav(bytes, error);
    if (!pcm) {
        log::Error("audio: {}: {}", file.string(), error);
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::string(path), std::move(*pcm));
}
}  // namespace

AudioClip::AudioClip(std::string name, PcmData pcm)
    : name_(std::move(name)), channels_(pcm.channels), sampleRate_(pcm.sampleRate), frames_(pcm.Frames()),
      pcm_(std::move(pcm)), id_(g_nextId++) {}

AudioClip::AudioClip(std::string name, const OggVorbisInfo& info, std::vector<std::uint8_t> encoded)
    : name_(std::move(name)), channels_(info.channels), sampleRate_(info.sampleRate), frames_(info.frames),
      encoded_(std::move(encoded)), id_(g_nextId++) {
    // The format is known before decoding, so pcm_ carries it even while it has no samples.
    pcm_.channels = channels_;
    pcm_.sampleRate = sampleRate_;
}

const PcmData& AudioClip::Pcm() const {
    if (encoded_.empty()) return pcm_;
    std::string error;
    if (auto pcm = DecodeOggVorbis(encoded_, error)) pcm_ = std::move(*pcm);
    else log::Error("audio: {}: {}", name_, error);
    // Cleared after a failure too: a damaged sound is tried and reported once, then stays a clip
    // without samples.
    encoded_ = {};
    return pcm_;
}

float AudioClip::Length() const {
    return sampleRate_ > 0 ? static_cast<float>(Samples()) / static_cast<float>(sampleRate_) : 0.0f;
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path) {
    if (path.empty()) return nullptr;
    auto& clips = Cache().clips;
    if (auto it = clips.find(path); it != clips.end()) return it->second;
    auto clip = ReadClip(path);
    // A null result is stored as well, so a file added later in the run is not picked up.
    clips.emplace(std::string(path), clip);
    return clip;
}

}  // namespace ec
