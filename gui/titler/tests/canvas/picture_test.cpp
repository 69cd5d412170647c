// The canvas's picture item, the reader of a template's background picture (on the canvas and in the
// thumbnails drawn of it): a picture with random bytes, cut short, or a folder in its place is said in
// one line naming the file and what is drawn instead (the template without it), once for that file.
#include <titler/GraphicsPixmap.h>

#include <fixtures/TempRoot.h>
#include <j4sys_capture/LogCapture.h>

#include <cmnfw/ILogManager.h>

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

TEST(TemplatePicture, ADamagedBackgroundIsSaidOnceAndTheTemplateIsDrawnWithoutIt) {
    testing_support::TempRootGuard root;
    const fs::path dir = root.root() / "templates";
    fs::create_directories(dir);
    QImage picture(64, 36, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const fs::path png = dir / "good.png", jpg = dir / "good.jpg";
    ASSERT_TRUE(picture.save(QString::fromStdString(png.string())));
    ASSERT_TRUE(picture.save(QString::fromStdString(jpg.string())));
    std::string noise(4096, '\0');
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 2654435761u) >> 13);
    const std::string goodPng = testing_support::TempRootGuard::readFile(png);
    const std::string goodJpg = testing_support::TempRootGuard::readFile(jpg);
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"random bytes.png", [&](const fs::path& p) { testing_support::TempRootGuard::writeFile(p, noise); }},
        {"cut.png",
         [&](const fs::path& p) { testing_support::TempRootGuard::writeFile(p, goodPng.substr(0, 60)); }},
        {"cut.jpg",
         [&](const fs::path& p) { testing_support::TempRootGuard::writeFile(p, goodJpg.substr(0, 200)); }},
        {"folder.png", [](const fs::path& p) { fs::create_directory(p); }},
    };
    INIT_LOGGING(L"titler_canvas_tests");
    {
        LogCapture log;
        // The good picture is drawn and not said.
        EXPECT_EQ(GraphicsPixmap(QString::fromStdString(png.string())).pixmap().size(), QSize(64, 36));
        EXPECT_EQ(log.size(), 0u);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const fs::path path = dir / c.name;
            c.make(path);
            log.clear();
            for (int twice = 0; twice < 2; ++twice) {
                GraphicsPixmap item(QString::fromStdString(path.string()));
                EXPECT_TRUE(item.pixmap().isNull());
                EXPECT_TRUE(item.boundingRect().isEmpty());
            }
            int said = 0;
            for (const LoggedLine& l : log.lines())
                said += l.text.find(path.string() + " cannot be shown (") != std::string::npos &&
                        l.text.find("the template is drawn without it") != std::string::npos;
            EXPECT_EQ(said, 1) << log.size() << " lines";
        }
    }
    UNINIT_LOGGING();
}
