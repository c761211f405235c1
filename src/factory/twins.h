// Every class that the factory makes comes as a pair of twins: one for SSE2 and one portable.
#pragma once

#include <memory>
#include <new>

namespace quarn {

template <class Base, class Sse2, class Reference>
std::unique_ptr<Base> NewTwin(bool baseline) {
    if (baseline) return std::unique_ptr<Base>(new (std::nothrow) Reference);
    return std::unique_ptr<Base>(new (std::nothrow) Sse2);
}

}  // namespace quarn
