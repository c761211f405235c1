// What every fuzzer needs: a way to stop that keeps the input, and the input read as a row of decisions.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

/// Stops the run, so that the fuzzer keeps the input.
#define REQUIRE(condition) ((condition) ? void() : quarn::fuzz::Fail(#condition, __FILE__, __LINE__))

namespace quarn::fuzz {

using Bytes = std::vector<uint8_t>;

[[noreturn]] inline void Fail(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: not true: %s\n", file, line, condition);
    std::abort();
}

/// The fuzzer's input, read as a row of decisions. One that has run out gives the first choice of each.
class Choices : public FuzzedDataProvider {
public:
    using FuzzedDataProvider::FuzzedDataProvider;

    bool Any() { return remaining_bytes() > 0; }
    size_t Below(size_t count) { return ConsumeIntegralInRange<size_t>(0, count - 1); }
    bool OneIn(size_t count) { return Below(count) == count / 2; }
    uint32_t Word() { return ConsumeIntegral<uint32_t>(); }
    const auto& Among(const auto& range) { return range[Below(std::size(range))]; }
};

}  // namespace quarn::fuzz
