#include "SampleBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

namespace rtl {

namespace {

std::size_t PageSize()
{
    static const auto size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

std::size_t RoundToPages(std::size_t bytes) { return (bytes + PageSize() - 1) / PageSize() * PageSize(); }

// A run of 10^6 steps fills 16 MB per array; in 4 KB pages its first run
// would spend most of its time in page faults.
void AdviseHugePages(void *p, std::size_t bytes)
{
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    if (bytes >= kHugePage)
        madvise(p, bytes, MADV_HUGEPAGE); // only advice: refused where the system has none
}

} // namespace

// Every buffer starts its versions past all versions any buffer has had (a
// buffer makes far fewer than 2^40 changes), so a buffer made where a gone
// one lay never shows one of its versions.
SampleBuffer::SampleBuffer(std::int32_t count)
{
    static std::atomic<std::uint64_t> next{1};
    FVersion = next.fetch_add(1, std::memory_order_relaxed) << 40;
    Resize(count);
}

SampleBuffer::~SampleBuffer()
{
    if (FValues)
        munmap(FValues, FBytes);
}

void SampleBuffer::Resize(std::int32_t n)
{
    ++FVersion;
    const std::size_t had = FValues ? static_cast<std::size_t>(FCount) + 1 : 0;
    const std::size_t want = static_cast<std::size_t>(std::max(n, 0)) + 1;
    if (want * sizeof(long double) > FBytes) {
        // Pages beyond the old end come from the system already zero.
        const std::size_t bytes = RoundToPages(want * sizeof(long double));
        void *p = FValues ? mremap(FValues, FBytes, bytes, MREMAP_MAYMOVE)
                          : mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        AdviseHugePages(p, bytes);
        FValues = static_cast<long double *>(p);
        FBytes = bytes;
    } else if (want < had) {
        // Samples dropped now must read as zeros when the count grows again:
        // whole pages go back to the system, the rest of a page is cleared.
        auto *from = reinterpret_cast<unsigned char *>(FValues + want);
        auto *to = reinterpret_cast<unsigned char *>(FValues + had);
        auto *base = reinterpret_cast<unsigned char *>(FValues);
        unsigned char *page = base + RoundToPages(static_cast<std::size_t>(from - base));
        if (page >= to) {
            std::memset(from, 0, static_cast<std::size_t>(to - from));
        } else {
            std::memset(from, 0, static_cast<std::size_t>(page - from));
            madvise(page, RoundToPages(static_cast<std::size_t>(to - page)), MADV_DONTNEED);
        }
    }
    FCount = static_cast<std::int32_t>(want - 1);
}

void SampleBuffer::Assign(const SampleBuffer &other)
{
    if (this == &other)
        return;
    Resize(other.FCount);
    std::memcpy(FValues, other.FValues, (static_cast<std::size_t>(FCount) + 1) * sizeof(long double));
}

void SampleBuffer::Swap(SampleBuffer &other) noexcept
{
    if (this == &other)
        return;
    std::swap(FValues, other.FValues);
    std::swap(FBytes, other.FBytes);
    std::swap(FCount, other.FCount);
    // Past both versions, so that neither buffer ever shows an old one again.
    const std::uint64_t version = std::max(FVersion, other.FVersion) + 1;
    FVersion = version;
    other.FVersion = version + 1;
}

} // namespace rtl
