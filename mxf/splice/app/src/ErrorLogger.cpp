#include "ErrorLogger.h"

#include <iomanip>

ErrorLogger::ErrorLogger(std::ostream& stream) : stream_(stream) {}

void ErrorLogger::setLocator(Locator const& locator) {
    locator_ = &locator;
}

void ErrorLogger::startStream() {}

void ErrorLogger::endStream() {
    locator_ = nullptr;
}

void ErrorLogger::warning(util::uuid const&, std::string const& text) {
    line("Warning: ", text);
}

void ErrorLogger::error(util::uuid const&, std::string const& text) {
    line("Error: ", text);
}

void ErrorLogger::fatalError(util::uuid const&, std::string const& text) {
    line("Fatal Error: ", text);
}

void ErrorLogger::line(char const* prefix, std::string const& text) {
    try {
        // A position of -1 is the reader's "none known".
        if (locator_ && static_cast<std::streamoff>(locator_->getPosition()) >= 0) {
            std::ios_base::fmtflags const flags = stream_.flags();
            char const fill = stream_.fill();
            stream_ << "0x" << std::hex << std::uppercase << std::setfill('0') << std::setw(16)
                    << static_cast<unsigned long long>(static_cast<std::streamoff>(locator_->getPosition()));
            stream_.flags(flags);
            stream_.fill(fill);
        } else {
            stream_ << "[unknown position]";
        }
        stream_ << ' ' << prefix << text << '\n';
        stream_.flush();
    } catch (...) {
        // A report never stops the reading.
    }
}
