// The Qt test environment: the cases start once the application's X event reader has begun. The
// reader reads the environment as it begins; a case adding a name to the environment while it does
// moves the environment's array under it. The threads are listed by ps, not by the environment's
// own look at /proc.
#include <xvfb/QtEnvironment.h>

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new xvfb::QtEnvironment);

QStringList threadNames() {
    QProcess ps;
    ps.start(QStringLiteral("ps"), {QStringLiteral("-T"), QStringLiteral("-o"), QStringLiteral("comm="),
                                    QStringLiteral("-p"), QString::number(getpid())});
    if (!ps.waitForFinished(30000) || ps.exitCode() != 0)
        return {};
    QStringList names;
    for (const QString& line : QString::fromLocal8Bit(ps.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            names << line.trimmed();
    return names;
}

TEST(QtEnvironment, TheXEventReaderHasBegunWhenTheCasesStart) {
    XVFB_REQUIRE_DISPLAY();
    const QStringList names = threadNames();
    ASSERT_FALSE(names.isEmpty()) << "ps listed no thread of this process";
    const QString reader = QStringLiteral("QXcbEventQueue");
    EXPECT_TRUE(names.contains(reader)) << "threads: " << names.join(QStringLiteral(", ")).toStdString();
}

} // namespace
