#include <cmnfw/FreedMemory.h>

#include <malloc.h>

bool keepLargeBlocksMapped() {
    // A limit set here stays where it is: the allocator's own rule would raise it to the size of each
    // mapped block freed, up to 32 MB, after which a picture's buffers are kept in the heaps.
    return mallopt(M_MMAP_THRESHOLD, static_cast<int>(kOwnMappingBytes)) == 1;
}

bool returnFreedMemory() {
    // Every heap (not only the main one) gives back the whole pages of its free blocks.
    return malloc_trim(0) != 0;
}
