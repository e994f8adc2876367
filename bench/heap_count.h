// Heap allocations seen by the bench binary's replacement of operator new.
// HeapAllocationCount() counts every C++ allocation of every thread.
// AttributedAllocations counts those of the calling thread while it lives,
// split by who asked, the nearest caller on the stack that is either our
// code (this executable, where every layer of ours is linked) or the
// driver's (the GL driver and its LLVM, SDL, the audio device); the C++
// runtime and other libraries (Bullet, spdlog) count for whichever of the
// two called them. Plain malloc (most of Mesa and SDL) is not counted.
// EC_ALLOC_STACKS=N lets PrintStacks() print the call stacks of ours, N at
// most in the run, to stderr (addresses: resolve them with
// addr2line -f -C -e build/release/ec_bench).
#pragma once
#include <cstdint>

namespace ec::bench {

std::uint64_t HeapAllocationCount();

struct Allocations {
    std::uint64_t ours = 0;
    std::uint64_t others = 0;  // the driver's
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
