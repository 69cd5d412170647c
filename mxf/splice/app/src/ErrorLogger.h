// The reader's error handler while the append tool runs verbose: one line per report, prefixed with
// the reader's position in the file. A report that repeats word for word (one damaged byte can make
// every following set report the same) is written the first time only; when the stream ends, one
// more line gives the position of its last repetition and how many times it came again.
#pragma once

#include <wtqx/KLVHandler.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

class ErrorLogger : public ErrorHandler {
public:
    explicit ErrorLogger(std::ostream& stream);
    ~ErrorLogger() override;

    void setLocator(Locator const& locator) override;
    void startStream() override;
    void endStream() override;
    void warning(util::uuid const& code, std::string const& text) override;
    void error(util::uuid const& code, std::string const& text) override;
    void fatalError(util::uuid const& code, std::string const& text) override;

private:
    struct Repeat {
        std::string position; // of the last repetition
        unsigned long count = 0;
    };
    void line(char const* prefix, std::string const& text);
    std::string position() const;
    void summary();

    std::ostream& stream_;
    Locator const* locator_ = nullptr; // not owned
    std::map<std::string, Repeat> seen_; // by prefix and text
    std::vector<std::string> order_;     // reports that repeated, in the order first met
};
