#pragma once
// The one random source of the program, seeded from the clock; tests seed it.
#include <cstdint>
#include <random>

namespace core {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A fraction in [0, 1).
    virtual double Fraction() = 0;
    // A whole number from 1 to n, all with the same chance: floor(n × r) + 1.
    int Draw(int n) {
        const int k = int(n * Fraction()) + 1;
        return k > n ? n : k;
    }
};

class SeededRandom : public RandomSource {
public:
    explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}
    // Seeded from the clock.
    SeededRandom();
    double Fraction() override { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

private:
    std::mt19937_64 engine_;
};

} // namespace core
