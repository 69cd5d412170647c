// Template part of ValueEncodings.h.
#pragma once

#include <wtqx/util/assertion.h>

#include <algorithm>

namespace mxfutil {

template <class T, class ReadItem>
void readBatch(ByteReader& in, std::vector<T>& items, std::size_t minItemSize, ReadItem readItem) {
    uint64_t const count = in.getBigEndian(4);
    uint64_t const itemSize = in.getBigEndian(4);
    // Counts come from the file: the items they announce must be present before memory is set aside.
    util::assertion_check(count * itemSize <= in.remaining(), "valid external length");
    items.clear();
    items.reserve(static_cast<std::size_t>(std::min<uint64_t>(count, in.remaining() / std::max<std::size_t>(minItemSize, 1))));
    for (uint64_t i = 0; i < count; ++i) {
        std::size_t const start = in.position();
        items.push_back(readItem(in));
        std::size_t const used = in.position() - start;
        util::assertion_check(used <= itemSize, "valid external length");
        in.skip(static_cast<std::size_t>(itemSize - used));
    }
}

} // namespace mxfutil
