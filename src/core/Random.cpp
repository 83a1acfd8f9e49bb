/*
 * Seeds the engine by XORing the steady and system clocks' tick counts together.
 */
#include "core/Random.h"

#include <chrono>

namespace core {

SeededRandom::SeededRandom()
    : engine_(std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
              std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count())) {}

} // namespace core
