// A service's memory at one level from job to job (a recording, a stream, a play), whatever the
// allocator would keep.
//
// The allocator keeps freed blocks for reuse inside its heaps, one heap per thread that allocated, and
// after a large block is freed it serves blocks of that size from the heaps too: a recording's encoder
// pictures and buffers, freed at its end, would stay in the process as pages of those heaps, and with
// every later job made on other threads their number grows. A service makes large blocks mappings of
// their own at its start (each goes back to the system when freed) and hands the free pages of every
// heap back once a job has released what it held.
#pragma once

#include <cstddef>

// Blocks of this size and more are mapped on their own and unmapped when freed.
constexpr std::size_t kOwnMappingBytes = 256 * 1024;

// At the process's start, before its threads: large blocks always as mappings of their own (the
// allocator no longer moves the limit up after such a block is freed). False when the allocator
// refused.
bool keepLargeBlocksMapped();
// Once a job has freed what it held: the free pages of every heap of the process go back to the
// system. False when none could go back.
bool returnFreedMemory();
