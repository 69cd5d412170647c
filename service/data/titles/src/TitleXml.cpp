#include "TitleXml.h"

#include <cmnfw/AtomicFile.h>

#include <tinyxml.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace titlexml {

bool save(const TiXmlDocument& doc, const std::string& path) {
    if (path.empty())
        return false;
    char* buf = nullptr;
    size_t len = 0;
    FILE* mem = open_memstream(&buf, &len);
    if (!mem)
        return false;
    const bool printed = doc.SaveFile(mem);
    const bool closed = fclose(mem) == 0;
    const bool ok = printed && closed && writeFileAtomic(path, buf, len) == 0;
    free(buf);
    return ok;
}

void declare(TiXmlDocument& doc) {
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
}

void setDouble(TiXmlElement* element, const std::string& name, double value) {
    char buf[64];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6);
    element->SetAttribute(name, std::string(buf, r.ec == std::errc() ? r.ptr : buf));
}

namespace {
locale_t cLocale() {
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}
} // namespace

double toDouble(const char* text) {
    if (!text)
        return 0.0;
    return strtod_l(text, nullptr, cLocale());
}

int toInt(const char* text) {
    if (!text)
        return 0;
    const long v = strtol(text, nullptr, 10);
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

} // namespace titlexml
