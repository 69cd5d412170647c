// Fixture of the managers' tests on the real registry: a temporary root whose installation prefix
// holds the staged factory data sets, the registry started from them, and the device-controller fakes
// installed behind the controllers' getInstance. restart() drops the registry and loads it again from
// what was saved.
#pragma once

#include <cmnfw/ILogManager.h>
#include <cmnfw/IPathManagerEx.h>
#include <cmnfw/IXMLLoader.h>
#include <device_fakes/InstalledDeviceFakes.h>
#include <fixtures/TempRoot.h>
#include <j4sys.h>
#include <ptc/MsgPack.h>
#include <svccommon/SystemUtility.h>
#include <svcdata/IDataListManager.h>
#include <svchardware/HardwareControlCommand.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace managerstest {

class ManagersRoot : public testing_support::TempRoot {
public:
    void SetUp() override {
        j4sys_exit();
        j4sys_init();
        INIT_LOGGING(L"svcmanagers_tests");
        namespace fs = std::filesystem;
        const std::string sets = tempRoot.prefix().string() + "/share/orvanta/root";
        fs::create_directories(sets);
        for (const char* d : {"DefaultData_ZJ", "DefaultData_CN"})
            fs::copy(std::string(ORVANTA_FACTORY_STAGE) + "/" + d, sets + "/" + d,
                     fs::copy_options::recursive);
        ASSERT_TRUE(registry()->initialize());
        UcGlobal::resetForTest();
        fakes.reset(new device_fakes::InstalledDeviceFakes);
    }
    void TearDown() override {
        j4sys_fault_write_after(-1);
        fakes.reset();
        UcGlobal::resetForTest();
        IDataListManager::cleanUp();
        IPathManagerEx::clearUp();
        IXMLLoader::cleanUp();
        SystemUtility::cleanUp();
        j4sys_exit();
    }
    // The registry as a restarted back-end finds it.
    void restart() {
        IDataListManager::cleanUp();
        ASSERT_TRUE(registry()->initialize());
    }
    static IDataListManager* registry() { return IDataListManager::getInstance(); }
    std::vector<std::string> journal() const { return fakes->journal.lines(); }
    std::filesystem::path find(const std::string& name) {
        for (auto& e : std::filesystem::recursive_directory_iterator(tempRoot.root()))
            if (e.path().filename() == name && e.path().string().find("/share/") == std::string::npos)
                return e.path();
        return {};
    }
    static std::string readAll(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Runs a command and gives its standard output.
    static std::string run(const std::string& cmd) {
        std::string out;
        if (FILE* p = popen(cmd.c_str(), "r")) {
            std::array<char, 4096> buf;
            size_t n;
            while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
                out.append(buf.data(), n);
            pclose(p);
        }
        return out;
    }
    // The replies as a panel reads them: each packed record decoded by Python's msgpack, one line of
    // JSON per reply, "<callback> [items...]".
    std::vector<std::string> decode(const std::vector<std::pair<std::string, std::string>>& replies) {
        auto file = tempRoot.root() / "replies.txt";
        {
            std::ofstream out(file);
            for (auto& r : replies) {
                out << r.first << " ";
                for (unsigned char c : r.second) {
                    char h[3];
                    std::snprintf(h, sizeof h, "%02x", c);
                    out << h;
                }
                out << "\n";
            }
        }
        std::vector<std::string> lines;
        std::stringstream s(run(std::string(PYTHON3) + " " + REPLY_DECODER + " " + file.string()));
        for (std::string line; std::getline(s, line);)
            lines.push_back(line);
        return lines;
    }

    std::unique_ptr<device_fakes::InstalledDeviceFakes> fakes;
};

// A record's packed bytes in one of its wire forms.
template <typename Record> std::string packed(void (*pack)(simplebuffer*, const Record&), const Record& r) {
    simplebuffer b;
    CSimpleBuffer::simplebuffer_init(&b, nullptr, 0);
    pack(&b, r);
    std::string out(reinterpret_cast<const char*>(b.data), b.size);
    CSimpleBuffer::simplebuffer_destroy(&b);
    return out;
}

} // namespace managerstest
