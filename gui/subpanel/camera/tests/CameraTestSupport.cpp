/*
 * Gives each test its own j4sys and logging session and reads the operation log back. newLog keeps
 * a byte offset, so a call returns just what was appended since the last one.
 */
#include "CameraTestSupport.h"

#include <j4sys.h>
#include <vxlock/APPEventFilter.h>

#include <QFile>
#include <QRegularExpression>

namespace camtest {

namespace {
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new xvfb::QtEnvironment);
}

void CameraTest::SetUp() {
    j4sys_exit();
    j4sys_init();
    INIT_LOGGING(L"subcamera");
}

void CameraTest::TearDown() {
    // The pages make the process's lock filter; the next test starts without one.
    APPEventFilter::release();
    UNINIT_LOGGING();
    ILogManager::clearUp();
    j4sys_exit();
}

QStringList CameraTest::newLog() {
    QStringList lines;
    QFile f(QString::fromStdString(tempRoot.sys("/var/log/j4_ope.log").string()));
    if (!f.open(QIODevice::ReadOnly))
        return lines;
    f.seek(readOffset_);
    const QByteArray data = f.readAll();
    readOffset_ += data.size();
    // Takes module and text and drops the three-digit number: "]: [sub Camera tab] 123: Adjust
    // Zoom to3" becomes "sub Camera tab|Adjust Zoom to3".
    static const QRegularExpression form(QStringLiteral("\\]: \\[([^\\]]*)\\] (\\d{3}): (.*)$"));
    for (const QByteArray& raw : data.split('\n')) {
        const auto m = form.match(QString::fromUtf8(raw));
        if (m.hasMatch())
            lines << m.captured(1) + QLatin1Char('|') + m.captured(3);
    }
    return lines;
}

} // namespace camtest
