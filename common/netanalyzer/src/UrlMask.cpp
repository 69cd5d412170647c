#include <netanalyzer/UrlMask.h>

std::string maskStreamURL(const std::string& url) {
    if (url.empty())
        return url;
    const size_t scheme = url.find("://");
    const size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    // The key is the last path segment before the tail ("?", "#" or a blank) that the parser allows.
    size_t tail = url.find_first_of("?# ", hostStart);
    if (tail == std::string::npos)
        tail = url.size();
    const size_t slash = tail == 0 ? std::string::npos : url.rfind('/', tail - 1);
    if (slash == std::string::npos || slash < hostStart)
        return "***";
    return url.substr(0, slash + 1) + "***";
}

std::string maskURLsInText(const std::string& text) {
    const size_t scheme = text.find("://");
    if (scheme == std::string::npos)
        return text;
    const size_t before = text.find_last_of(" \t,=", scheme);
    const size_t start = before == std::string::npos ? 0 : before + 1;
    return text.substr(0, start) + maskStreamURL(text.substr(start));
}
