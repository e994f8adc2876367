// Small finger ids for the device's own touch ids. A window's touch events
// carry large, arbitrary finger ids (SDL_FingerID); the game expects small
// ids that are reused, like a phone's: the lowest free id from `firstId` is
// given when a finger goes down and freed when it goes up or is cancelled.
//
//   int id = ids.Acquire(event.tfinger.fingerId);   // SDL_FINGERDOWN
//   if (auto id = ids.Find(event.tfinger.fingerId)) Input::FingerMove(*id, p);
//   if (auto id = ids.Release(event.tfinger.fingerId)) Input::FingerUp(*id, p);
//
// Not per run: the window owns one for its lifetime.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>

namespace ec {

class FingerIds {
public:
    explicit FingerIds(int firstId = 0) : firstId_(firstId) {}

    // The id of a device finger, given a new one if it has none.
    int Acquire(std::int64_t deviceId) {
        if (auto it = ids_.find(deviceId); it != ids_.end()) return it->second;
        int id = firstId_;
        while (used_.contains(id)) ++id;
        used_.insert(id);
        ids_[deviceId] = id;
        return id;
    }
    std::optional<int> Find(std::int64_t deviceId) const {
        if (auto it = ids_.find(deviceId); it != ids_.end()) return it->second;
        return std::nullopt;
    }
    // Frees the id of a device finger and returns it (nullopt if unknown).
    std::optional<int> Release(std::int64_t deviceId) {
        auto it = ids_.find(deviceId);
        if (it == ids_.end()) return std::nullopt;
        const int id = it->second;
        used_.erase(id);
        ids_.erase(it);
        return id;
    }
    void Clear() {
        ids_.clear();
        used_.clear();
    }

private:
    int firstId_;
    std::map<std::int64_t, int> ids_;
    std::set<int> used_;
};

}  // namespace ec
