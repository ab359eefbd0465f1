#pragma once

#include <cstddef>

namespace tavrin::test {

// Every test binary replaces the global operator new with a counting one, so a test can show that
// a steady-state path allocates nothing: allocations made so far by the calling thread.
std::size_t AllocationCount();

// While on, each allocation of the calling thread also keeps its call stack, in a fixed buffer
// (keeping it must not allocate), so a check that finds an allocation can say where it was made.
void KeepAllocationStacks(bool on);
// Writes the stacks kept since the last write or drop to `fd` (addresses with the symbols the
// binary exports; link with ENABLE_EXPORTS and pipe through c++filt), then forgets them.
void WriteAllocationStacks(int fd);
void DropAllocationStacks();

}  // namespace tavrin::test
