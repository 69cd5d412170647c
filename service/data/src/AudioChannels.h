// Per-channel access of the audio objects: the channel is checked as an unsigned number, so a
// negative channel is out of range like a too large one. Out of range, a read gives the fallback and
// a write stores nothing.
#pragma once

#include <cstddef>

namespace audiochannel {

template <class T, std::size_t N> T get(const T (&values)[N], int channel, T fallback) {
    return static_cast<unsigned>(channel) < N ? values[channel] : fallback;
}

template <class T, std::size_t N, class V> bool set(T (&values)[N], int channel, V&& value) {
    if (static_cast<unsigned>(channel) >= N)
        return false;
    values[channel] = static_cast<V&&>(value);
    return true;
}

} // namespace audiochannel
