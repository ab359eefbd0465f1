#pragma once

#include <cstddef>

namespace tavrin::test {

// Every test binary replaces the C allocator (malloc and its family) with a counting one, so a test
// can show that a steady-state path allocates nothing, in our code or in the libraries it calls:
// allocations made so far by the calling thread. Under the address sanitizer, which owns malloc,
// only operator new is counted.
std::size_t AllocationCount();
// Allocations through operator new alone (our code and the standard library's containers), for a
// path that calls a library allocating on its own terms, such as a GL driver as it draws.
std::size_t OperatorNewCount();

// While on, each allocation of the calling thread also keeps its call stack, in a fixed buffer
// (keeping it must not allocate), so a check that finds an allocation can say where it was made.
void KeepAllocationStacks(bool on);
// Writes the stacks kept since the last write or drop to `fd` (addresses with the symbols the
// binary exports; link with ENABLE_EXPORTS and pipe through c++filt), then forgets them.
void WriteAllocationStacks(int fd);
void DropAllocationStacks();

}  // namespace tavrin::test
