// Builds a small Ear location for the tweezers and laser tests: the canal,
// the given instruments under "Instruments" with their activation manager,
// one level of `elements` under "Levels", and a canvas holding the tweezers'
// gauge. PlayTurn then grows the level in and waits until the first
// instrument steers. The helpers are compiled once, in InstrumentSceneSupport.cpp.
#pragma once
#include <string>
#include <vector>
#include "tests/support/EarTestSupport.h"

namespace ec::game::test {

class InstrumentScene : public EarFixture {
protected:
    void LoadScene(const std::vector<std::string>& instruments, std::initializer_list<json> elements) {
        LoadScene(instruments, List(elements));
    }
    void LoadScene(const std::vector<std::string>& instruments, json elements);
    // The camera arrives, the elements grow, and the first turn's instrument
    // comes in; true once it steers.
    bool PlayTurn(const std::string& instrument);
};

}  // namespace ec::game::test
