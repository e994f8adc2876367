// Values by text key for the save store's copy of the table: open addressing
// over a power-of-two array (linear probing, removal by backward shift), so a
// look-up is a digest of the key, a mask and, for a key of up to 8 bytes, one
// compare of its packed bytes, with no division and no string made. Entries move when the table grows or one is removed: a
// pointer from Find or Emplace holds until the next Emplace or Erase.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include "platform/save/SaveValue.h"

namespace ec::platform {

template <class T> class KeyTable {
public:
    struct Entry {
        std::string key;
        T value{};
        std::uint64_t word = 0;  // SaveKeyDigest's
        std::size_t hash = 0;
        bool used = false;
    };

    T* Find(std::string_view key) {
        if (count_ == 0) return nullptr;
        const std::size_t i = Slot(key, SaveKeyDigest(key));
        return slots_[i].used ? &slots_[i].value : nullptr;
    }

    // The entry of `key`, made with `value` when missing (then second is true).
    std::pair<Entry*, bool> Emplace(std::string_view key, const T& value) {
        if ((count_ + 1) * 2 > slots_.size()) Grow();
        const SaveKeyDigest digest(key);
        Entry& e = slots_[Slot(key, digest)];
        if (e.used) return {&e, false};
        e.key.assign(key);
        e.value = value;
        e.word = digest.word;
        e.hash = digest.hash;
        e.used = true;
        ++count_;
        return {&e, true};
    }

    void Erase(std::string_view key) {
        if (count_ == 0) return;
        std::size_t hole = Slot(key, SaveKeyDigest(key));
        if (!slots_[hole].used) return;
        // Entries after the hole that could not sit in their home slot move
        // back into it, so that no probe stops early at the hole.
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t j = (hole + 1) & mask; slots_[j].used; j = (j + 1) & mask) {
            const std::size_t home = slots_[j].hash & mask;
            const bool between = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
            if (between) continue;
            slots_[hole] = std::move(slots_[j]);
            hole = j;
        }
        slots_[hole] = Entry{};
        --count_;
    }

    void Clear() {
        for (Entry& e : slots_) e = Entry{};
        count_ = 0;
    }

    std::size_t Size() const { return count_; }

private:
    // Where `key` is, or the free slot where it would go.
    std::size_t Slot(std::string_view key, const SaveKeyDigest& d) const {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = d.hash & mask;
        while (slots_[i].used && !Same(slots_[i], key, d)) i = (i + 1) & mask;
        return i;
    }
    static bool Same(const Entry& e, std::string_view key, const SaveKeyDigest& d) {
        if (e.hash != d.hash || e.word != d.word || e.key.size() != d.size) return false;
        return d.size <= SaveKeyDigest::kShort || SaveKeyEqual{}(e.key, key);
    }

    void Grow() {
        std::vector<Entry> old = std::exchange(slots_, std::vector<Entry>(slots_.empty() ? 16 : slots_.size() * 2));
        count_ = 0;
        for (Entry& e : old)
            if (e.used) {
                Entry& to = slots_[Slot(e.key, SaveKeyDigest(e.key))];
                to = std::move(e);
                ++count_;
            }
    }

    std::vector<Entry> slots_;  // empty, or a power of two, at most half used
    std::size_t count_ = 0;
};

}  // namespace ec::platform
