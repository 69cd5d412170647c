// Pictures of the elementary streams the kit's tests write into files.
#pragma once

#include <string>
#include <vector>

namespace kittest {

// Pictures of an MPEG-2 or H.264 elementary stream, each from its first header (sequence, GOP or
// picture header; access unit delimiter) to the next picture's.
inline std::vector<std::string> elementaryPictures(std::string const& es, bool avc) {
    std::vector<std::size_t> starts;
    bool pictureSeen = true;
    for (std::size_t i = 0; i + 3 < es.size(); ++i) {
        if (es[i] != 0 || es[i + 1] != 0 || es[i + 2] != 1)
            continue;
        unsigned char const code = static_cast<unsigned char>(es[i + 3]);
        // A zero before an H.264 start code is its zero_byte; in MPEG-2 it may end the previous slice.
        std::size_t const at = avc && i > 0 && es[i - 1] == 0 ? i - 1 : i;
        if (avc ? (code & 0x1F) == 9 : (code == 0xB3 || code == 0xB8 || code == 0x00) && pictureSeen) {
            starts.push_back(at);
            pictureSeen = false;
        }
        if (!avc && code == 0x00)
            pictureSeen = true;
    }
    std::vector<std::string> pictures;
    for (std::size_t k = 0; k < starts.size(); ++k)
        pictures.push_back(
            es.substr(starts[k], (k + 1 < starts.size() ? starts[k + 1] : es.size()) - starts[k]));
    return pictures;
}

} // namespace kittest
