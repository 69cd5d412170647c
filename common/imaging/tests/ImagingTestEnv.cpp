#include "ImagingTestEnv.h"

#include <imaging/ImageResizer.h>
#include <j4sys.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>

namespace imaging_test {

namespace {

std::unique_ptr<testing_support::TempRootGuard> g_root;

QImage checker(int width, int height) {
    QImage img(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            img.setPixel(x, y, ((x / 8) + (y / 8)) % 2 ? kCheckDark : kCheckLight);
    return img;
}

class Env : public ::testing::Environment {
public:
    void SetUp() override {
        g_root = std::make_unique<testing_support::TempRootGuard>();
        ASSERT_EQ(j4sys_init(), 0);
        const auto templates = g_root->data() / "defaultuser/resources/Templates";
        std::filesystem::create_directories(templates);
        ASSERT_TRUE(
            checker(240, 135).save(QString::fromStdString((templates / "checker_240x135.png").string())));
        ASSERT_TRUE(
            checker(135, 135).save(QString::fromStdString((templates / "checker_135x135.png").string())));
        ImageResizer first;
    }
    void TearDown() override {
        j4sys_exit();
        g_root.reset();
    }
};

const auto* const g_env = ::testing::AddGlobalTestEnvironment(new Env);

} // namespace

const testing_support::TempRootGuard& root() {
    return *g_root;
}

std::filesystem::path freshDir(const std::string& name) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto dir = g_root->root() / "work" / (std::string(info->test_suite_name()) + "." + info->name()) / name;
    std::filesystem::create_directories(dir);
    return dir;
}

std::wstring w(const std::filesystem::path& p) {
    return p.wstring();
}

QImage solid(int width, int height, QRgb colour, QImage::Format format) {
    QImage img(width, height, format);
    img.fill(colour);
    return img;
}

std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string run(const std::string& command, int* status) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        if (status)
            *status = -1;
        return out;
    }
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0)
        out.append(buf, n);
    const int rc = pclose(pipe);
    if (status)
        *status = rc;
    return out;
}

} // namespace imaging_test
