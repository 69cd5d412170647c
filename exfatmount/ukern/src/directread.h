// The host layer's direct reads (see directread.cpp): private to the layer.
#pragma once

#include <sys/types.h>

#include <cstddef>

// As pread on a descriptor opened with O_DIRECT, for the calling thread: the bytes read, or -1 with
// errno set. The thread waits for the medium's answer on the processor while the medium answers
// quickly, else asleep.
ssize_t ukdev_direct_pread(int fd, void* mem, size_t len, off_t off);
