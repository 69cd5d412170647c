// The reader's error handler while the append tool runs verbose: one line per report, prefixed with
// the reader's position in the file.
#pragma once

#include <wtqx/KLVHandler.h>

#include <ostream>

class ErrorLogger : public ErrorHandler {
public:
    explicit ErrorLogger(std::ostream& stream);

    void setLocator(Locator const& locator) override;
    void startStream() override;
    void endStream() override;
    void warning(util::uuid const& code, std::string const& text) override;
    void error(util::uuid const& code, std::string const& text) override;
    void fatalError(util::uuid const& code, std::string const& text) override;

private:
    void line(char const* prefix, std::string const& text);

    std::ostream& stream_;
    Locator const* locator_ = nullptr; // not owned
};
