// A card user built against the card library's public headers only, as every program of the system is:
// it lists the resource rows and the version lines of whatever library stands behind the name
// libJ4Avio.so.1, and gives the library's log lines a home (it provides j4sys_syslog, as hosts do).
#include <J4Avio/IJ4AvioLib.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

extern "C" __attribute__((visibility("default"))) void j4sys_syslog(int priority, const char* format, ...) {
    char line[1024];
    int n = snprintf(line, sizeof line, "syslog %d ", priority);
    va_list ap;
    va_start(ap, format);
    vsnprintf(line + n, sizeof line - static_cast<size_t>(n), format, ap);
    va_end(ap);
    strncat(line, "\n", sizeof line - strlen(line) - 1);
    // Written at once: the exit line comes after stdio may have been flushed for the last time.
    ssize_t w = write(STDOUT_FILENO, line, strlen(line));
    (void)w;
}

int main() {
    Dl_info where{};
    if (dladdr(reinterpret_cast<void*>(&CreateJ4AvioLib), &where) && where.dli_fname)
        printf("library %s\n", where.dli_fname);
    boost::shared_ptr<J4Avio::IJ4AvioLib> lib = CreateJ4AvioLib(_VFMT_1920_1080_60I);
    std::vector<_J4AvioResource> rows;
    const J4_RESULT r = lib->GetResourceList(&rows);
    printf("result %08x rows %zu\n", static_cast<unsigned>(r), rows.size());
    std::vector<std::string> version;
    lib->GetVersion(&version);
    for (const auto& v : version)
        printf("version %s\n", v.c_str());
    fflush(stdout);
    return 0;
}
