#include <wtqxutil/Path.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace util {
namespace path {

std::string pathpart(std::string const& path) {
    if (path.empty())
        return std::string();
    // A separator at the very end belongs to the last name, so the search starts before it.
    std::size_t const start = path.size() == 1 ? 0 : path.size() - 2;
    std::size_t const at = path.find_last_of("/\\", start);
    return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

std::string combine(std::string const& base, std::string const& name) {
    assertion_check(!base.empty() && base[0] == '/', "is absolute");
    if (name.empty() || name[0] == '/')
        return name;
    return base.back() == '/' ? base + name : base + "/" + name;
}

std::string cwd() {
    char buffer[4096];
    assertion_check(getcwd(buffer, sizeof buffer) != nullptr, "getcwd() succeeded");
    return buffer;
}

bool exists(std::string const& path) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0)
        return true;
    assertion_check(errno == ENOENT || errno == ENOTDIR, "stat succeeded");
    return false;
}

bool is_directory(std::string const& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int64_t file_size(std::string const& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

int64_t file_modified_time(std::string const& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_mtime) : -1;
}

void create_directory(std::string const& path) {
    if (mkdir(path.c_str(), 0777) != 0)
        throw std::ios_base::failure("Cannot create directory: " + path);
}

} // namespace path
} // namespace util
