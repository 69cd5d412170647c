// Advisory record locks: a sorted list of ranges per file.
#include <ukern/lockf.h>

#include <cerrno>
#include <cstdint>
#include <iterator>
#include <list>

// Keeps a file's advisory locks as byte ranges, each with its owner, in a structure that the first
// lock creates behind the caller's head pointer. lf_advlock turns a request into absolute,
// inclusive offsets and looks for another owner's clashing range. Only when there is none does it
// cut the owner's own ranges out of the way and insert the new one, so one owner's ranges never
// overlap each other. lf_purge drops them all and leaves the pointer ready for a new first lock.
struct uk_lockf {
    struct Range {
        const void* owner;
        int32_t pid;
        int16_t type;
        uint64_t start, end; // end inclusive; UINT64_MAX to the end of the file
    };
    std::list<Range> ranges;
};

namespace {

bool overlaps(const uk_lockf::Range& r, uint64_t start, uint64_t end) {
    return r.start <= end && start <= r.end;
}

// Removes the owner's locks over [start, end], cutting those that reach beyond it.
void cut(uk_lockf* lf, const void* owner, uint64_t start, uint64_t end) {
    for (auto it = lf->ranges.begin(); it != lf->ranges.end();) {
        if (it->owner != owner || !overlaps(*it, start, end)) {
            ++it;
            continue;
        }
        // The pieces go in before it, which already stands past the erased range, so they are not
        // visited again. Cutting [40, 59] out of [0, 99] leaves [0, 39] and [60, 99].
        uk_lockf::Range r = *it;
        it = lf->ranges.erase(it);
        if (r.start < start) {
            uk_lockf::Range left = r;
            left.end = start - 1;
            lf->ranges.insert(it, left);
        }
        if (r.end > end) {
            uk_lockf::Range right = r;
            right.start = end + 1;
            lf->ranges.insert(it, right);
        }
    }
}

} // namespace

int lf_advlock(uk_lockf** head, uint64_t size, int op, uk_flock* fl, const void* owner, int32_t pid) {
    int64_t base = fl->l_whence == 2 ? static_cast<int64_t>(size) : 0;
    if (fl->l_whence < 0 || fl->l_whence > 2)
        return EINVAL;
    int64_t start = base + fl->l_start;
    uint64_t end;
    if (fl->l_len < 0) {
        // A negative length locks the bytes before the start.
        start += fl->l_len;
        // An l_start of 100 with an l_len of -10 covers 90 to 99.
        end = static_cast<uint64_t>(base + fl->l_start) - 1;
    } else {
        end =
            fl->l_len == 0 ? UINT64_MAX : static_cast<uint64_t>(start) + static_cast<uint64_t>(fl->l_len) - 1;
    }
    if (start < 0 || (fl->l_len > 0 && end < static_cast<uint64_t>(start)))
        return EINVAL;
    uint64_t s = static_cast<uint64_t>(start);
    if (op == UK_F_GETLK) {
        // Two owners' locks clash only if one of them is a write lock. The first clash found
        // overwrites the request; without one only l_type changes.
        if (*head)
            for (auto& r : (*head)->ranges)
                if (r.owner != owner && overlaps(r, s, end) &&
                    (r.type == UK_F_WRLCK || fl->l_type == UK_F_WRLCK)) {
                    fl->l_type = r.type;
                    fl->l_whence = 0;
                    fl->l_start = static_cast<int64_t>(r.start);
                    fl->l_len = r.end == UINT64_MAX ? 0 : static_cast<int64_t>(r.end - r.start + 1);
                    fl->l_pid = r.pid;
                    return 0;
                }
        fl->l_type = UK_F_UNLCK;
        return 0;
    }
    if (op != UK_F_SETLK && op != UK_F_SETLKW)
        return EINVAL;
    if (fl->l_type == UK_F_UNLCK) {
        if (*head)
            cut(*head, owner, s, end);
        return 0;
    }
    if (fl->l_type != UK_F_RDLCK && fl->l_type != UK_F_WRLCK)
        return EINVAL;
    if (!*head)
        *head = new uk_lockf;
    // Checked before anything is cut, so a refused request leaves the owner's earlier locks as
    // they were.
    for (auto& r : (*head)->ranges)
        if (r.owner != owner && overlaps(r, s, end) && (r.type == UK_F_WRLCK || fl->l_type == UK_F_WRLCK))
            return EAGAIN;
    // The new range replaces what the owner held there, which is how a read lock becomes a write
    // lock or back.
    cut(*head, owner, s, end);
    auto& list = (*head)->ranges;
    auto at = list.begin();
    while (at != list.end() && at->start < s)
        ++at;
    list.insert(at, {owner, pid, fl->l_type, s, end});
    return 0;
}

void lf_purge(uk_lockf** head) {
    delete *head;
    *head = nullptr;
}
