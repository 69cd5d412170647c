/*
 * Writes the first occurrence of a report at once and counts the later ones of those it remembers.
 * The three report methods all go through line(), which looks up prefix and text in seen_ and
 * queues a repeated report in order_. summary() writes the counts and empties the queue; it runs
 * at the end of a stream and again on destruction, for repeats counted since. A report that comes
 * five times gives one line and later "(4 more times)".
 */
#include "ErrorLogger.h"

#include <iomanip>
#include <sstream>

namespace {

// Distinct reports remembered for counting; beyond them every report gets its line.
std::size_t const Remembered = 4096;

} // namespace

ErrorLogger::ErrorLogger(std::ostream& stream) : stream_(stream) {}

ErrorLogger::~ErrorLogger() {
    summary();
}

void ErrorLogger::setLocator(Locator const& locator) {
    locator_ = &locator;
}

void ErrorLogger::startStream() {}

void ErrorLogger::endStream() {
    summary();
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

std::string ErrorLogger::position() const {
    // A position of -1 is the reader's "none known".
    if (locator_ && static_cast<std::streamoff>(locator_->getPosition()) >= 0) {
        std::ostringstream out;
        out << "0x" << std::hex << std::uppercase << std::setfill('0') << std::setw(16)
            << static_cast<unsigned long long>(static_cast<std::streamoff>(locator_->getPosition()));
        return out.str();
    }
    return "[unknown position]";
}

void ErrorLogger::line(char const* prefix, std::string const& text) {
    try {
        std::string const report = prefix + text;
        auto const found = seen_.find(report);
        if (found != seen_.end()) {
            // A count of 0 means not queued since the last summary, so a report enters order_ once
            // however often it repeats.
            if (found->second.count++ == 0)
                order_.push_back(report);
            found->second.position = position();
            return;
        }
        if (seen_.size() < Remembered)
            seen_.emplace(report, Repeat());
        stream_ << position() << ' ' << report << '\n';
        stream_.flush();
    } catch (...) {
        // A report never stops the reading.
    }
}

void ErrorLogger::summary() {
    try {
        for (std::string const& report : order_) {
            Repeat& r = seen_[report];
            if (r.count == 0)
                continue;
            stream_ << r.position << ' ' << report << " (" << r.count << " more times)\n";
            // Back to 0 so that the next repetition queues the report again; its entry in seen_
            // stays, so the text is still known.
            r.count = 0;
        }
        order_.clear();
        stream_.flush();
    } catch (...) {
    }
}
