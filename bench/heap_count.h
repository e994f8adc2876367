// Heap allocations seen by the bench binary's replacement of operator new.
// HeapAllocationCount() counts every C++ allocation of every thread.
// AttributedAllocations counts those of the calling thread while it lives,
// split by who asked: our code (the first caller outside the C++ runtime
// is in this executable, where every layer of ours is linked) or a shared
// library (the GL driver's LLVM, OpenAL, SDL's C++ parts). Plain malloc
// (most of Mesa and SDL) is not counted at all.
// EC_ALLOC_STACKS=N prints the call stacks of the first N of ours to stderr
// (in counts made with `stacks`)
// (addresses: resolve with addr2line -f -C -e build/release/ec_bench).
#pragma once
#include <cstdint>

namespace ec::bench {

std::uint64_t HeapAllocationCount();

struct Allocations {
    std::uint64_t ours = 0;
    std::uint64_t others = 0;
};

class AttributedAllocations {
public:
    // `stacks`: these may print their stacks (EC_ALLOC_STACKS).
    explicit AttributedAllocations(bool stacks = false);
    ~AttributedAllocations();
    AttributedAllocations(const AttributedAllocations&) = delete;
    AttributedAllocations& operator=(const AttributedAllocations&) = delete;
    // Since this object was made.
    Allocations Count() const;
};

}  // namespace ec::bench
