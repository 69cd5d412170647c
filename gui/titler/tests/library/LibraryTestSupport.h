// The title library's stores and picture writers on a temporary root holding a copy of the staged
// factory data set; files they write are read by xmllint, ffprobe and ffmpeg, not by our own code.
#pragma once

#include "../TitlerTestSupport.h"

#include <cmnfw/IPathManagerEx.h>
#include <titlemodel/IArchiveManager.h>
#include <titler/TemplateManager.h>

#include <j4sys.h>

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <map>
#include <string>

namespace librarytest {
namespace fs = std::filesystem;

// Standard output of a program, and whether it ended with status 0.
inline QByteArray run(const QString& program, const QStringList& args, bool* ok = nullptr) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    if (ok)
        *ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return p.readAllStandardOutput();
}

inline bool xmllintAccepts(const fs::path& file) {
    bool ok = false;
    run(XMLLINT, {"--noout", QString::fromStdString(file.string())}, &ok);
    return ok;
}

inline std::string xpath(const fs::path& file, const std::string& expression) {
    return run(XMLLINT,
               {"--xpath", QString::fromStdString(expression), QString::fromStdString(file.string())})
        .trimmed()
        .toStdString();
}

// Every file and folder below root with its contents.
inline std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (auto& e : fs::recursive_directory_iterator(root)) {
        const std::string rel = fs::relative(e.path(), root).string();
        out[rel] = e.is_regular_file() ? testing_support::TempRootGuard::readFile(e.path()) : "<dir>";
    }
    return out;
}

class LibraryTest : public titlertest::TitlerTest {
protected:
    void SetUp() override {
        TitlerTest::SetUp();
        forget();
        // The library reads the roots once: this test's root from here on.
        j4sys_exit();
        j4sys_init();
        fs::copy(fs::path(FACTORY_STAGE) / "DefaultData_ZJ", user(), fs::copy_options::recursive);
    }
    void TearDown() override { forget(); }
    static void forget() {
        UserTemplateManager::cleanUp();
        TemplateManager::cleanUp();
        IArchiveManager::cleanUp();
        IPathManagerEx::clearUp();
    }
    fs::path user() const { return mRoot.data() / "defaultuser"; }
    fs::path templates() const { return user() / "resources" / "Templates"; }
    fs::path userTemplates() const { return user() / "data" / "TitlerTemplates"; }
    fs::path systemSetting() const { return user() / "resources" / "SystemSetting"; }
};
} // namespace librarytest
