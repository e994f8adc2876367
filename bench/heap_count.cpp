// The bench binary's only replacement of the global operator new/delete.
#include "bench/heap_count.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>
#include <unistd.h>

namespace ec::bench {
namespace {

std::atomic<std::uint64_t> gHeapAllocations{0};

// Code ranges: this executable's, and the GL driver's, SDL's and the audio
// device's. Read again at each count, for libraries opened on the way.
struct Range {
    std::uintptr_t begin = 0, end = 0;
};
constexpr int kMaxRanges = 64;
struct Ranges {
    Range ours[kMaxRanges];
    Range driver[kMaxRanges];
    int nOurs = 0, nDriver = 0;
};
Ranges gRanges;
std::uintptr_t gMainBase = 0;  // where this executable is loaded
bool gWarm = false;

bool IsDriver(const char* name) {
    for (const char* part : {"LLVM", "_dri.so", "gallium", "libGL", "libEGL", "libglapi", "libdrm", "libSDL2", "libX11", "libxcb",
                             "libwayland", "libopenal", "libpulse", "libasound", "libvulkan"})
        if (std::strstr(name, part)) return true;
    return false;
}

int AddRanges(dl_phdr_info* info, std::size_t, void*) {
    const char* name = info->dlpi_name ? info->dlpi_name : "";
    const bool main = name[0] == '\0';
    if (!main && !IsDriver(name)) return 0;
    if (main) gMainBase = info->dlpi_addr;
    Range* list = main ? gRanges.ours : gRanges.driver;
    int& n = main ? gRanges.nOurs : gRanges.nDriver;
    for (int i = 0; i < info->dlpi_phnum && n < kMaxRanges; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type == PT_LOAD && (ph.p_flags & PF_X))
            list[n++] = {info->dlpi_addr + ph.p_vaddr, info->dlpi_addr + ph.p_vaddr + ph.p_memsz};
    }
    return 0;
}

bool In(const Range* ranges, int n, std::uintptr_t a) {
    for (int i = 0; i < n; ++i)
        if (a >= ranges[i].begin && a < ranges[i].end) return true;
    return false;
}

thread_local bool tAttributing = false;
thread_local bool tInHook = false;  // backtrace may allocate the first time
thread_local Allocations tCount;
int gStacksLeft = 0;  // EC_ALLOC_STACKS
// The stacks of ours in the count being made, until it says whether to print them.
constexpr int kKeptStacks = 64, kDepth = 24;
struct KeptStack {
    std::uintptr_t frames[kDepth];
    int depth = 0;
};
thread_local KeptStack tStacks[kKeptStacks];
thread_local int tKept = 0;

// Out of line, so that the stack reads: this, operator new, its caller.
[[gnu::noinline]] void Attribute() {
    if (tInHook) return;
    tInHook = true;
    void* frames[48];
    const int n = backtrace(frames, 48);
    // The nearest caller that is our code or the driver's decides. Passed
    // over: the C++ runtime and other libraries (Bullet, spdlog: they
    // allocate for whichever of the two called them), and library code this
    // executable exports (std::string members a shared library's calls were
    // bound to; ours is never exported).
    bool ours = false;
    for (int i = 2; i < n; ++i) {
        const auto a = reinterpret_cast<std::uintptr_t>(frames[i]);
        if (In(gRanges.driver, gRanges.nDriver, a)) break;
        if (!In(gRanges.ours, gRanges.nOurs, a)) continue;
        Dl_info info;
        if (dladdr(frames[i], &info) && info.dli_sname) continue;
        ours = true;
        break;
    }
    (ours ? tCount.ours : tCount.others)++;
    if (ours && gStacksLeft > 0 && tKept < kKeptStacks) {
        KeptStack& k = tStacks[tKept++];
        k.depth = 0;
        for (int i = 2; i < n && k.depth < kDepth; ++i) k.frames[k.depth++] = reinterpret_cast<std::uintptr_t>(frames[i]);
    }
    tInHook = false;
}

}  // namespace

std::uint64_t HeapAllocationCount() { return gHeapAllocations.load(std::memory_order_relaxed); }

AttributedAllocations::AttributedAllocations() {
    gRanges.nOurs = gRanges.nDriver = 0;
    dl_iterate_phdr(AddRanges, nullptr);
    if (!gWarm) {
        gWarm = true;
        void* warm[4];
        tInHook = true;
        backtrace(warm, 4);  // loads the unwinder now, not inside a count
        tInHook = false;
        if (const char* n = std::getenv("EC_ALLOC_STACKS")) gStacksLeft = std::atoi(n);
    }
    tCount = {};
    tKept = 0;
    tAttributing = true;
}

AttributedAllocations::~AttributedAllocations() { tAttributing = false; }

Allocations AttributedAllocations::Count() const { return tCount; }

void AttributedAllocations::PrintStacks() const {
    for (int s = 0; s < tKept && gStacksLeft > 0; ++s, --gStacksLeft) {
        std::fprintf(stderr, "-- allocation of ours:\n");
        for (int i = 0; i < tStacks[s].depth; ++i) {
            const std::uintptr_t a = tStacks[s].frames[i];
            if (In(gRanges.ours, gRanges.nOurs, a)) std::fprintf(stderr, "  ec_bench+0x%zx\n", static_cast<std::size_t>(a - gMainBase));
            else std::fprintf(stderr, "  0x%zx\n", static_cast<std::size_t>(a));
        }
    }
}

}  // namespace ec::bench

// GCC sees malloc behind new once inlined and warns on free in delete.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ec::bench::gHeapAllocations.fetch_add(1, std::memory_order_relaxed);
    if (ec::bench::tAttributing) ec::bench::Attribute();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
