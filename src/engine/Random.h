#pragma once
// A seedable random stream (Mersenne Twister). The draws are our own arithmetic on the generator's
// 32-bit outputs, so a seed gives the same sequence with every standard library.

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint32_t seed = 5489u) : gen_(seed) {}
    void Seed(std::uint32_t seed) { gen_.seed(seed); }

    // minInclusive <= r < maxExclusive; returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // min <= r <= max.
    float Range(float minInclusive, float maxInclusive);
    // 0 <= r <= 1.
    float Value();
    std::uint32_t Next() { return static_cast<std::uint32_t>(gen_()); }
    std::mt19937& Generator() { return gen_; }

private:
    std::mt19937 gen_;
};

}  // namespace engine
