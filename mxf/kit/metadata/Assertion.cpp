#include <wtqx/util/assertion.h>

namespace util {

assertion_failure::assertion_failure(std::string const& text) : message_("assertion failure: " + text) {}

assertion_failure::~assertion_failure() = default;

char const* assertion_failure::what() const noexcept {
    return message_.c_str();
}

void assertion_check(bool const& condition, char const* text) {
    if (!condition)
        throw assertion_failure(text);
}

void assertion_check(bool const& condition, std::string const& text) {
    if (!condition)
        throw assertion_failure(text);
}

} // namespace util
