// The kit's precondition check. A broken precondition is a caller's mistake or undecodable data; it
// leaves as util::assertion_failure, which the model and the factories catch by type.
#pragma once

#include <wtqx/Export.h>

#include <exception>
#include <string>

namespace util {

class WTQX_API assertion_failure : public std::exception {
public:
    explicit assertion_failure(std::string const& text);
    ~assertion_failure() override;
    char const* what() const noexcept override;

private:
    std::string message_;
};

// Throws assertion_failure ("assertion failure: " + text) when condition is false.
WTQX_API void assertion_check(bool const& condition, char const* text);
WTQX_API void assertion_check(bool const& condition, std::string const& text);

} // namespace util
