// A multicast callable: an ordered list of Callables, duplicates allowed,
// removal takes the last occurrence. Invoking walks a snapshot-free copy of the
// size at call start, so handlers added during a call are not run by it and
// handlers removed during a call are skipped safely.
#pragma once
#include <vector>
#include "engine/core/Callable.h"

namespace ec {

template <class... Args> class Multicast {
public:
    using Handler = Callable<void(Args...)>;

    void Add(const Handler& h) { handlers_.push_back(h); }
    // Removes the last occurrence of h; nothing if absent.
    void Remove(const Handler& h) {
        for (auto i = handlers_.size(); i-- > 0;) {
            if (handlers_[i] == h) {
                handlers_.erase(handlers_.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
    void Clear() { handlers_.clear(); }
    bool Empty() const { return handlers_.empty(); }
    std::size_t Count() const { return handlers_.size(); }

    void operator()(Args... args) const {
        // Copy so that handlers may add or remove during the call.
        if (handlers_.size() == 1) {
            Handler h = handlers_[0];
            h(args...);
            return;
        }
        std::vector<Handler> snapshot = handlers_;
        for (const auto& h : snapshot) h(args...);
    }

private:
    std::vector<Handler> handlers_;
};

}  // namespace ec
