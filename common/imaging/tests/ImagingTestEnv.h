// One temporary root for the whole test program: the checker picture paths are fixed by the first
// ImageResizer of the process, so they must point into a root that lives as long as the process.
#pragma once

#include <fixtures/TempRoot.h>

#include <QImage>

#include <filesystem>
#include <string>

namespace imaging_test {

const testing_support::TempRootGuard& root();
// A folder of its own for each test.
std::filesystem::path freshDir(const std::string& name);
std::wstring w(const std::filesystem::path& p);
// Checker fixture colours: light and dark squares of 8 pixels.
constexpr QRgb kCheckLight = 0xffc0c0c0;
constexpr QRgb kCheckDark = 0xff808080;
QImage solid(int width, int height, QRgb colour, QImage::Format format = QImage::Format_ARGB32);
std::string readAll(const std::filesystem::path& p);
// Runs a shell command and returns its standard output (test helper only).
std::string run(const std::string& command, int* status = nullptr);

} // namespace imaging_test
