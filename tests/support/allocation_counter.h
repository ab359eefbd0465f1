#pragma once

#include <cstddef>

namespace tavrin::test {

// Every test binary replaces the global operator new with a counting one, so a test can show that
// a steady-state path allocates nothing: allocations made so far by the calling thread.
std::size_t AllocationCount();

}  // namespace tavrin::test
