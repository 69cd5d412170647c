// The capture-gamma label table shared by the non-real-time coder and parser: gamma and monitoring
// curve labels with their document texts. Label lookups ignore byte 7, the registry version byte.
#pragma once

#include <wtqx/KLVKey.h>

#include <array>
#include <cstdint>
#include <string>

namespace nrt {

typedef std::array<std::uint8_t, 16> Label;

inline Label labelOf(KLVKey const& key) {
    Label label;
    for (std::size_t i = 0; i < label.size(); ++i)
        label[i] = key[i];
    return label;
}
inline KLVKey keyOf(Label const& label) {
    return KLVKey(label);
}

// The table's text, or the 32 upper-case hexadecimal digits of the label.
std::string formatLabel(Label const& label);
// A table text, or 32 hexadecimal digits (characters after them are not read) ("valid label").
Label readLabel(std::string const& text);
// The rows of the table.
std::size_t captureGammaLabelCount();

} // namespace nrt
