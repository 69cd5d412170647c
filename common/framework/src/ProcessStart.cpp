// Process start: the locale is set once, here, and never per conversion.
#include <cmnfw/ProcessStart.h>

#include <clocale>
#include <cstring>
#include <langinfo.h>

namespace {
bool codesetIsUtf8() {
    const char* cs = nl_langinfo(CODESET);
    return cs && (strcmp(cs, "UTF-8") == 0 || strcmp(cs, "utf8") == 0);
}
} // namespace

bool initProcessLocale() {
    if (setlocale(LC_CTYPE, "") && codesetIsUtf8())
        return true;
    setlocale(LC_CTYPE, "C.UTF-8");
    return codesetIsUtf8();
}
