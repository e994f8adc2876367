// A multicast callable: an ordered list of Callables, duplicates allowed,
// removal takes the last occurrence. A call runs the handlers that were there
// when it started: handlers added during a call are not run by it, handlers
// removed during a call are skipped. Calling allocates nothing (removals during
// a call leave a hole that is closed when the outermost call returns).
#pragma once
#include <algorithm>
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
            if (handlers_[i] && handlers_[i] == h) {
                if (depth_ > 0) {
                    handlers_[i] = Handler{};  // a hole; closed after the call
                    holes_ = true;
                } else {
                    handlers_.erase(handlers_.begin() + static_cast<std::ptrdiff_t>(i));
                }
                return;
            }
        }
    }
    void Clear() {
        if (depth_ > 0) {
            for (auto& h : handlers_) h = Handler{};
            holes_ = true;
        } else {
            handlers_.clear();
        }
    }
    bool Empty() const { return Count() == 0; }
    std::size_t Count() const {
        return static_cast<std::size_t>(std::count_if(handlers_.begin(), handlers_.end(), [](const Handler& h) { return bool(h); }));
    }

    void operator()(Args... args) const {
        auto& self = const_cast<Multicast&>(*this);
        const std::size_t n = handlers_.size();
        ++self.depth_;
        try {
            for (std::size_t i = 0; i < n; ++i) {
                if (!handlers_[i]) continue;
                Handler h = handlers_[i];  // the list may grow while h runs
                h(args...);
            }
        } catch (...) {
            self.EndCall();
            throw;
        }
        self.EndCall();
    }

private:
    void EndCall() {
        if (--depth_ == 0 && holes_) {
            std::erase_if(handlers_, [](const Handler& h) { return !h; });
            holes_ = false;
        }
    }

    std::vector<Handler> handlers_;
    int depth_ = 0;
    bool holes_ = false;
};

}  // namespace ec
