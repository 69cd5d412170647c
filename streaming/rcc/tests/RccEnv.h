// One temporary root for the whole test program: the data-folder resolver keeps the folders it found
// first, so every test of this program shares the root, with the factory's folder map in place.
#pragma once

#include <fixtures/TempRoot.h>
#include <j4sys.h>

#include <filesystem>

inline testing_support::TempRootGuard& rccTestRoot() {
    static testing_support::TempRootGuard* root = [] {
        auto* r = new testing_support::TempRootGuard();
        const auto base = r->data() / "defaultuser";
        std::filesystem::create_directories(base);
        std::filesystem::copy_file(std::string(FACTORY_DATA) + "/PathInfo.xml", base / "PathInfo.xml");
        j4sys_init(); // the library reads the roots once
        return r;
    }();
    return *root;
}

// Removes the shared root when the program ends (the host keeps nothing of the tests).
class RccRootCleanup : public ::testing::Environment {
public:
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(rccTestRoot().root(), ec);
    }
};
