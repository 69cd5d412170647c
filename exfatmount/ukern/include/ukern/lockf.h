// Advisory record locks of the host layer: one list per file, kept in the file system's node, with
// POSIX semantics (an owner's locks never conflict with each other; a new lock replaces the owner's
// own over its range; unlocking may split a lock).
#pragma once

#include <cstdint>

enum { UK_F_GETLK = 7, UK_F_SETLK = 8, UK_F_SETLKW = 9 };
enum { UK_F_RDLCK = 1, UK_F_UNLCK = 2, UK_F_WRLCK = 3 };
enum { UK_F_WAIT = 0x010, UK_F_POSIX = 0x040 };

struct uk_flock {
    int64_t l_start = 0;
    int64_t l_len = 0; // 0: to the end of the file, whatever it grows to
    int32_t l_pid = 0; // the holder of a conflicting lock (F_GETLK)
    int16_t l_type = UK_F_UNLCK;
    int16_t l_whence = 0; // 0 start, 1 the caller's offset (already added by the caller), 2 the end
};

struct uk_lockf;

// Applies op (F_GETLK, F_SETLK, or F_UNLCK given as F_SETLK with l_type F_UNLCK) for owner to the list
// at *head; size is the file's size for l_whence 2, pid the owner's process number. A conflict answers
// EAGAIN at once, waiting requests too: with one caller at a time in the layer, the holder could never
// run to release it.
int lf_advlock(uk_lockf** head, uint64_t size, int op, uk_flock* fl, const void* owner, int32_t pid);
// Frees every lock of a list (the node goes away).
void lf_purge(uk_lockf** head);
