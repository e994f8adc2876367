// Heap allocations seen by the bench binary's replacement of operator new.
// HeapAllocationCount() counts every C++ allocation of every thread.
// AttributedAllocations counts those of the calling thread while it lives,
// split by who asked: our code (the first caller outside the C++ runtime
// is in this executable, where every layer of ours is linked) or a shared
// library (the GL driver's LLVM, OpenAL, SDL's C++ parts). Plain malloc
// (most of Mesa and SDL) is not counted at all.
// EC_ALLOC_STACKS=N lets PrintStacks() print the call stacks of ours, N at
// most in the run, to stderr (addresses: resolve them with
// addr2line -f -C -e build/release/ec_bench).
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
    AttributedAllocations();
    ~AttributedAllocations();
    AttributedAllocations(const AttributedAllocations&) = delete;
    AttributedAllocations& operator=(const AttributedAllocations&) = delete;
    // Since this object was made.
    Allocations Count() const;
    // The stacks of ours in this count (the first 64), with EC_ALLOC_STACKS.
    void PrintStacks() const;
};

}  // namespace ec::bench
