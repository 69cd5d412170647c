// Widget tests on the private X server: QtEnvironment starts Xvfb (XvfbEnvironment) and then the
// one QApplication of the test program on it, with touches delivered as touches only (widgets that
// want mouse events make them). Without a display the application runs on the offscreen platform, so
// pure widget-logic tests still run; tests that need the X server use XVFB_REQUIRE_DISPLAY().
#pragma once

#include <xvfb/XvfbServer.h>

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

class QTouchDevice;

namespace xvfb {

class QtEnvironment : public XvfbEnvironment {
public:
    void SetUp() override;
    void TearDown() override;

    // A touch screen for QTest::touchEvent.
    static QTouchDevice* touchDevice();
};

// The whole X screen as the server shows it.
QImage grabScreen();
// Runs xdotool on the test display; its standard output, empty on failure.
QString xdotool(const QStringList& arguments);
// The geometry xdotool reports for a window: position and size; invalid when it cannot tell.
QRect xdotoolWindowGeometry(unsigned long window);

} // namespace xvfb
