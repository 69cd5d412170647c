// Support for the Qt tools' tests: the process end recorded instead of taken, waits on conditions
// with the event loop running, and colours read off the X screen.
#pragma once

#include "DiagTest.h"
#include "QtDiag.h"

#include <fixtures/TempRoot.h>
#include <j4sys.h>
#include <xvfb/QtEnvironment.h>

#include <QColor>
#include <QImage>
#include <QTest>

#include <optional>

namespace diagtest {

// Records the status a widget asks to end with; the process goes on.
class EndRecorder {
public:
    EndRecorder() {
        diag::end_process = [this](int status) {
            if (!status_)
                status_ = status;
        };
    }
    ~EndRecorder() {
        diag::end_process = [](int status) { ::exit(status); };
    }
    std::optional<int> status() const { return status_; }

private:
    std::optional<int> status_;
};

// A widget test in a temporary root: the tools look for the power-event flag (and the library logs)
// under this test's root.
class QtRoot : public testing_support::TempRoot {
protected:
    void SetUp() override { j4sys_exit(); }
    void TearDown() override { j4sys_exit(); }
};

// Waits (30 s guard) with the event loop running until cond holds.
template <class F> bool qtWaitUntil(F cond) {
    return QTest::qWaitFor(cond, 30000);
}

inline QColor screenAt(const QImage& screen, int x, int y) {
    return screen.pixelColor(x, y);
}

// Whether any pixel in the rectangle of the screen differs from black.
inline bool anyNonBlack(const QImage& screen, const QRect& r) {
    for (int y = r.top(); y <= r.bottom(); y += 2)
        for (int x = r.left(); x <= r.right(); x += 2)
            if ((screen.pixel(x, y) & 0xffffff) != 0)
                return true;
    return false;
}

} // namespace diagtest
