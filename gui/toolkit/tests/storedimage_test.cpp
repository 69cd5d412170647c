// Stored pictures read for a view: only a regular file of a picture's size, and what cannot be shown is
// said once with its path (each read in a child that an alarm ends: a pipe must not hold the GUI thread).
#include <vxtoolkit/VXStoredImage.h>

#include <cmnfw/ILogManager.h>
#include <fixtures/TempRoot.h>
#include <j4sys_capture/LogCapture.h>

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

// Runs storedImage over a table of path kinds, each prepared by its row's make function and then
// read in a forked child. The child reads the path twice and folds its checks into its exit
// status, which is what the parent judges. The parent waits for one child before it starts the
// next, so a read that hangs fails its own case and the later cases still run.
TEST(StoredImage, OnlyAPictureFileIsReadAndWhatIsNotIsSaidOnce) {
    testing_support::TempRootGuard root;
    const fs::path dir = root.root() / "pictures";
    fs::create_directories(dir);
    QImage red(8, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(QString::fromStdString((dir / "good.png").string())));
    const std::string good = testing_support::TempRootGuard::readFile(dir / "good.png");
    // picture is expected of both reads, said of the first one. A path where nothing exists gives
    // neither a picture nor a log line.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        bool picture, said;
    };
    const Case cases[] = {
        {"a picture", [&](const fs::path& p) { testing_support::TempRootGuard::writeFile(p, good); }, true,
         false},
        {"nothing", [](const fs::path&) {}, false, false},
        {"cut", [&](const fs::path& p) { testing_support::TempRootGuard::writeFile(p, good.substr(0, 30)); },
         false, true},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, false, true},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, false, true},
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(0, mkfifo(p.c_str(), 0644)); }, false, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir / ("case" + std::to_string(n++) + ".png");
        c.make(path);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The default action of SIGALRM ends the process, so a read that blocks on the pipe
            // shows up in the parent as WIFSIGNALED.
            alarm(10);
            INIT_LOGGING(L"vxtoolkit_tests");
            LogCapture log;
            const QString name = QString::fromStdString(path.string());
            const bool picture = !vxtoolkit::storedImage(name).isNull();
            const bool said = log.contains(path.string() + " cannot be shown (");
            // Emptied between the two reads, so that a size of 0 afterwards means the second read
            // logged nothing.
            log.clear();
            const bool again = !vxtoolkit::storedImage(name).isNull();
            const bool once = log.size() == 0;
            // _exit runs no destructors, so root is torn down in the parent alone and the
            // directory stays for the cases that follow.
            _exit(picture == c.picture && again == c.picture && said == c.said && once ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << (WIFSIGNALED(status) ? "the read did not end" : "another result");
    }
}
