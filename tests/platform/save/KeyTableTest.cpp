// The save store's key table against a plain map: random saves, removals and
// clears over few enough keys that probes collide and wrap, so that removal's
// backward shift must keep every other key reachable; keys short enough to be
// compared packed in a word and longer ones, sharing their last bytes.
#include <map>
#include <random>
#include <string>
#include <gtest/gtest.h>
#include "platform/save/KeyTable.h"

namespace ec::platform {
namespace {

std::string Key(unsigned k) { return (k % 2 ? "k" : "a key longer than a word ") + std::to_string(k); }

TEST(KeyTableTest, AgreesWithAMapThroughSavesRemovalsAndClears) {
    KeyTable<int> table;
    std::map<std::string, int> want;
    std::mt19937 random(7);
    for (int step = 0; step < 20000; ++step) {
        const std::string key = Key(random() % 60);
        const unsigned what = random() % 100;
        if (what < 60) {
            const auto [entry, made] = table.Emplace(key, step);
            EXPECT_EQ(made, !want.contains(key));
            if (!made) entry->value = step;
            want[key] = step;
        } else if (what < 99) {
            table.Erase(key);
            want.erase(key);
        } else {
            table.Clear();
            want.clear();
        }
        ASSERT_EQ(table.Size(), want.size()) << step;
        if (step % 97 == 0)
            for (int k = 0; k < 60; ++k) {
                const std::string probe = Key(k);
                const int* got = table.Find(probe);
                const auto it = want.find(probe);
                ASSERT_EQ(got != nullptr, it != want.end()) << probe << " at " << step;
                if (got) EXPECT_EQ(*got, it->second) << probe;
            }
    }
    EXPECT_EQ(table.Find("never saved"), nullptr);
}

}  // namespace
}  // namespace ec::platform
