#include "DataTestSupport.h"

#include <cmnfw/ILogManager.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>

namespace datatest {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& text) {
    testing_support::TempRootGuard::writeFile(path, text);
}

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

std::string run(const std::string& cmd, int* status) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) {
        if (status)
            *status = -1;
        return out;
    }
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    const int rc = pclose(p);
    if (status)
        *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

bool xmllintAccepts(const std::string& path) {
    int status = 0;
    run(std::string(XMLLINT) + " --noout '" + path + "' 2>&1", &status);
    return status == 0;
}

std::string xpath(const std::string& path, const std::string& expr) {
    std::string out = run(std::string(XMLLINT) + " --xpath '" + expr + "' '" + path + "' 2>/dev/null");
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

// Logging is on for the whole test program, so failures show in the captured system log. The log
// files are opened when logging starts, under the QV_ROOT of that moment: the program's own
// temporary root, set before and removed after, so no test writes the host's /var/log.
class LoggingEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        mRoot = std::make_unique<testing_support::TempRootGuard>();
        INIT_LOGGING(L"svcdata_tests");
    }
    void TearDown() override {
        UNINIT_LOGGING();
        mRoot.reset();
    }

private:
    std::unique_ptr<testing_support::TempRootGuard> mRoot;
};

static ::testing::Environment* const kLogging = ::testing::AddGlobalTestEnvironment(new LoggingEnvironment);

} // namespace datatest
