// Count + 1 extended reals in one contiguous array of fresh pages: samples
// a run never writes cost no memory, and growing keeps what is there.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>

namespace rtl {

class SampleBuffer {
public:
    explicit SampleBuffer(std::int32_t count = 0);
    ~SampleBuffer();
    SampleBuffer(const SampleBuffer &) = delete;
    SampleBuffer &operator=(const SampleBuffer &) = delete;

    std::int32_t Count() const { return FCount; }
    // Keeps the first samples and adds zeros. A negative count is taken
    // as 0 so that the array always holds Count + 1 samples.
    void Resize(std::int32_t count);
    // The same count and samples as other.
    void Assign(const SampleBuffer &other);
    // Exchanges samples and count with other without copying; both count
    // as changed.
    void Swap(SampleBuffer &other) noexcept;

    long double operator[](std::int32_t i) const
    {
        assert(i >= 0 && i <= FCount);
        return FValues[static_cast<std::size_t>(i)];
    }
    void Set(std::int32_t i, long double v)
    {
        assert(i >= 0 && i <= FCount);
        ++FVersion;
        FValues[static_cast<std::size_t>(i)] = v;
    }
    std::span<const long double> Samples() const { return {FValues, static_cast<std::size_t>(FCount) + 1}; }
    // For writing in place; counts as a change.
    std::span<long double> Writable()
    {
        ++FVersion;
        return {FValues, static_cast<std::size_t>(FCount) + 1};
    }
    // Grows with every change: equal versions of one buffer, equal samples.
    // No buffer made later repeats a version of one made before.
    std::uint64_t Version() const { return FVersion; }
    // Bytes mapped, a whole number of pages.
    std::size_t MappedBytes() const { return FBytes; }

private:
    long double *FValues = nullptr;
    std::size_t FBytes = 0;
    std::int32_t FCount = 0;
    std::uint64_t FVersion = 0;
};

} // namespace rtl
