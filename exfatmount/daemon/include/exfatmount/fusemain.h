// The FUSE main entry of the daemon (see fusemain.cpp).
#pragma once

#include <cstddef>

struct fuse_operations;

// As the library's fuse_main: parses the FUSE command line, mounts, serves until unmounted and
// returns the exit status; the kernel is asked for requests of up to 1 MiB where it offers them.
int ukex_fuse_main(int argc, char* argv[], const fuse_operations* op, size_t op_size);

// Asks the scheduler for short turns on the processor for the calling thread and the threads it
// starts afterwards; false where the kernel refuses (the ordinary slice stays).
bool ukex_ask_short_turns();
