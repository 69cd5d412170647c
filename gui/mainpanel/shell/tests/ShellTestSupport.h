// Shared pieces of the shell's tests: each test in a temporary root with logging on it, the system
// log lines captured, and the operation-log lines read back.
#pragma once

#include <cmnfw/ILogManager.h>
#include <fixtures/TempRoot.h>

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace shelltest {

class ShellTest : public testing_support::TempRoot {
protected:
    void SetUp() override;
    void TearDown() override;
    // System-log lines containing part.
    static int logLinesWith(const std::string& part);
    static std::vector<std::string> logLines();
    static void clearLog();
    // Operation-log texts ("[module] code: text" reduced to "module|text") written since the last call.
    QStringList newOperations();

private:
    qint64 readOffset_ = 0;
};

// Runs the Qt event loop until done() holds or 30 s have passed; the result of done().
template <class F> bool waitFor(F done);

} // namespace shelltest

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

template <class F> bool shelltest::waitFor(F done) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > 30000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::usleep(500);
    }
    return true;
}
