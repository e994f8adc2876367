/*
 * Checks where a tween callback stores its closure and that moving, replacing and destroying the
 * callback neither leaks the closure nor destroys it twice.
 */
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include "engine/core/Callable.h"
#include "engine/tween/Tween.h"

namespace ec {
namespace {

struct Owner {
    int hits = 0;
    void Hit() { ++hits; }
};

TEST(TweenInplaceFunction, SmallClosuresStayInlineAndBigOnesAreBoxed) {
    Owner o;
    int a = 1, b = 2;
    TweenCallback small([&o, a, b] { o.hits += a + b; });
    TweenCallback callable(Callable<void()>::Bind<&Owner::Hit>(&o));
    // Captured by value, so the closure holds a whole std::string beside the reference, too much
    // for the inline buffer.
    const std::string text(64, 'x');
    TweenCallback big([&o, text] { o.hits += static_cast<int>(text.size()); });
    EXPECT_FALSE(small.IsBoxed());
    EXPECT_FALSE(callable.IsBoxed());
    EXPECT_TRUE(big.IsBoxed());

    TweenCallback moved = std::move(big);
    EXPECT_FALSE(static_cast<bool>(big));
    small();
    callable();
    moved();
    EXPECT_EQ(o.hits, 3 + 1 + 64);
}

TEST(TweenInplaceFunction, DestroysItsClosureExactlyOnce) {
    // The use count shows how many closures are alive: 1 for this local plus one per live copy, so
    // a move must leave it at 2.
    auto token = std::make_shared<int>(0);
    {
        TweenCallback f([token] {});
        EXPECT_EQ(token.use_count(), 2);
        TweenCallback g = std::move(f);
        EXPECT_EQ(token.use_count(), 2);
        g = TweenCallback([] {});
        EXPECT_EQ(token.use_count(), 1);
        TweenCallback h([token] {});
        g = std::move(h);
        EXPECT_EQ(token.use_count(), 2);
    }
    EXPECT_EQ(token.use_count(), 1);
    // A null function pointer must give an empty callback, not one that looks callable and crashes
    // when run.
    void (*none)() = nullptr;
    EXPECT_FALSE(static_cast<bool>(TweenCallback(none)));
}

}  // namespace
}  // namespace ec
