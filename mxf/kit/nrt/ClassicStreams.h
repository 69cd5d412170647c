// String streams that read and write numbers in the classic C locale whatever the process locale:
// decimal point ".", no digit grouping.
#pragma once

#include <locale>
#include <sstream>
#include <string>

namespace zentalib {

class ostringstream_classic : public std::ostringstream {
public:
    ostringstream_classic() { imbue(std::locale::classic()); }
};

class istringstream_classic : public std::istringstream {
public:
    explicit istringstream_classic(std::string const& text) : std::istringstream(text) {
        imbue(std::locale::classic());
    }
};

} // namespace zentalib
