#include <svccontrol/ClipNames.h>

#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/PathGuard.h>

#include <algorithm>
#include <array>
#include <cwctype>
#include <dirent.h>
#include <vector>

namespace {
std::wstring lower(std::wstring s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return s;
}

std::vector<std::wstring> entries(const std::wstring& folder) {
    std::vector<std::wstring> out;
    DIR* d = opendir(CommonFunction::wstringToStringType(folder).c_str());
    if (!d)
        return out;
    while (dirent* e = readdir(d))
        out.push_back(CommonFunction::stringToWstring(e->d_name));
    closedir(d);
    return out;
}
} // namespace

namespace ClipNames {

bool chooseTail(const std::wstring& folder, const std::wstring& base, std::wstring& tail) {
    tail.clear();
    const std::wstring key = lower(base);
    const std::vector<std::wstring> names = entries(folder);
    bool baseTaken = false;
    for (const std::wstring& n : names)
        if (lower(n) == key)
            baseTaken = true;
    if (!baseTaken)
        return true;
    std::array<bool, 100> used{};
    int highest = 0;
    for (const std::wstring& raw : names) {
        const std::wstring n = lower(raw);
        if (n.size() <= 3 || n[n.size() - 3] != L'_' || n.rfind(L'_') != n.size() - 3)
            continue;
        if (n.compare(0, n.size() - 3, key) != 0 || n.size() - 3 != key.size())
            continue;
        const wchar_t t = n[n.size() - 2], u = n[n.size() - 1];
        if (!std::iswdigit(t) || !std::iswdigit(u))
            continue;
        const int number = (t - L'0') * 10 + (u - L'0');
        if (number == 0)
            continue;
        used[number] = true;
        highest = std::max(highest, number);
    }
    int next = highest + 1;
    if (highest >= 99) {
        next = 0;
        for (int i = 1; i <= 99 && !next; ++i)
            if (!used[i])
                next = i;
        if (!next)
            return false;
    }
    tail = L"_";
    tail += static_cast<wchar_t>(L'0' + next / 10);
    tail += static_cast<wchar_t>(L'0' + next % 10);
    return true;
}

bool acceptableBase(const std::wstring& base, const char* module) {
    if (PathGuard::checkName(base))
        return true;
    LOG_EVENT(3, module, 401, "refused clip name \"%s\": not a single file name",
              CommonFunction::wstringToStringType(base).c_str());
    return false;
}

} // namespace ClipNames
