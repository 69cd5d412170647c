/*
 * Sets logging up afresh around each test and gives access to what was logged. System-log lines
 * arrive through a hook that appends them to one list shared by the whole process, so each access
 * takes the mutex. Operation-log lines are read from a file under the test's root, starting where
 * the previous read ended.
 */
#include "ShellTestSupport.h"

#include <j4sys.h>
#include <xvfb/QtEnvironment.h>

#include <QFile>
#include <QRegularExpression>

#include <mutex>

namespace shelltest {

namespace {
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new xvfb::QtEnvironment);
std::mutex gLock;
std::vector<std::string> gLines;

void hook(int, const char* line, void*) {
    std::lock_guard<std::mutex> g(gLock);
    gLines.emplace_back(line);
}
} // namespace

void ShellTest::SetUp() {
    j4sys_exit();
    j4sys_init();
    j4sys_set_log_hook(hook, nullptr);
    INIT_LOGGING(L"mainpanel");
    // Comes last, so that lines the hook caught while logging started do not count in the test.
    clearLog();
}

void ShellTest::TearDown() {
    UNINIT_LOGGING();
    ILogManager::clearUp();
    j4sys_set_log_hook(nullptr, nullptr);
    j4sys_exit();
}

int ShellTest::logLinesWith(const std::string& part) {
    std::lock_guard<std::mutex> g(gLock);
    int n = 0;
    for (const auto& l : gLines)
        n += l.find(part) != std::string::npos;
    return n;
}

std::vector<std::string> ShellTest::logLines() {
    std::lock_guard<std::mutex> g(gLock);
    return gLines;
}

void ShellTest::clearLog() {
    std::lock_guard<std::mutex> g(gLock);
    gLines.clear();
}

QStringList ShellTest::newOperations() {
    QStringList out;
    QFile f(QString::fromStdString(tempRoot.sys("/var/log/j4_ope.log").string()));
    if (!f.open(QIODevice::ReadOnly))
        return out;
    f.seek(readOffset_);
    const QByteArray data = f.readAll();
    readOffset_ += data.size();
    // A line holding "]: [Message] 123: TapOk Button." becomes "Message|TapOk Button."; lines of
    // another form are skipped.
    static const QRegularExpression form(QStringLiteral("\\]: \\[([^\\]]*)\\] (\\d{3}): (.*)$"));
    for (const QByteArray& raw : data.split('\n')) {
        const auto m = form.match(QString::fromUtf8(raw));
        if (m.hasMatch())
            out << m.captured(1) + QLatin1Char('|') + m.captured(3);
    }
    return out;
}

} // namespace shelltest
