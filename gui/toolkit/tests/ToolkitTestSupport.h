// Shared pieces of the toolkit tests: the operation log of a temporary root read back line by line,
// touch events built for the arbiter, and a window to put widgets in.
#pragma once

#include <cmnfw/ILogManager.h>
#include <fixtures/TempRoot.h>
#include <xvfb/QtEnvironment.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <QTouchEvent>
#include <QWidget>

namespace vxtest {

// One operation-log line: module, code and text.
struct OpLine {
    QString module;
    int code = 0;
    QString text;
};

// Each test in its own root with logging started on it.
class ToolkitTest : public testing_support::TempRoot {
protected:
    void SetUp() override;
    void TearDown() override;
    // Lines written since the last call.
    QList<OpLine> newLines();
    // Texts of the new lines, for compact comparisons.
    QStringList newTexts();

private:
    qint64 readOffset_ = 0;
};

// A touch event with one point (id 0) at pos, as Qt delivers it to obj.
QTouchEvent* touch(QEvent::Type type, QPointF pos = QPointF(5, 5), int points = 1);

// A top-level window of the given size, shown and exposed; null without a display.
QWidget* exposedWindow(int width, int height);

// What the X server shows of a top-level widget once its pending paints are done (a widget's own grab
// leaves out the contents of scroll areas inside translucent windows).
QImage screenOf(QWidget* w);

// Saves a picture under the folder named by VX_SCREENSHOT_DIR (when set), for a person to look at.
void keepPicture(const QImage& image, const QString& name);

} // namespace vxtest
