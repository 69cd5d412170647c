/*
 * Gives toolkit tests a logging session to run in, a way to read back what was logged, and helpers
 * to build touches and check painted pixels. SetUp starts logging, and newLines then reads the
 * operation log from a stored offset that newTexts moves on as well. exposedWindow opens the
 * window that screenOf later cuts out of the X server's picture, and keepPicture can save that
 * cut.
 */
#include "ToolkitTestSupport.h"

#include <j4sys.h>

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QtTest/QTest>

namespace vxtest {

namespace {
// Runs during static initialisation, so the environment is registered before the tests start;
// googletest takes ownership of it.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new xvfb::QtEnvironment);
}

void ToolkitTest::SetUp() {
    j4sys_exit();
    j4sys_init();
    INIT_LOGGING(L"toolkit");
}

void ToolkitTest::TearDown() {
    UNINIT_LOGGING();
    ILogManager::clearUp();
    j4sys_exit();
}

QList<OpLine> ToolkitTest::newLines() {
    QList<OpLine> lines;
    QFile f(QString::fromStdString(tempRoot.sys("/var/log/j4_ope.log").string()));
    // A log that can't be opened gives no lines and leaves the offset alone, so a later call
    // resumes from the same place.
    if (!f.open(QIODevice::ReadOnly))
        return lines;
    f.seek(readOffset_);
    const QByteArray data = f.readAll();
    readOffset_ += data.size();
    // A line ending in "]: [TEB slotEmitReleased] 239: Outside!" yields that module, code 239 and
    // the text "Outside!"; a line of another form is returned whole with code -1.
    static const QRegularExpression form(QStringLiteral("\\]: \\[([^\\]]*)\\] (\\d{3}): (.*)$"));
    for (const QByteArray& raw : data.split('\n')) {
        if (raw.isEmpty())
            continue;
        const auto m = form.match(QString::fromUtf8(raw));
        if (m.hasMatch())
            lines.append({m.captured(1), m.captured(2).toInt(), m.captured(3)});
        else
            lines.append({QString(), -1, QString::fromUtf8(raw)});
    }
    return lines;
}

QStringList ToolkitTest::newTexts() {
    QStringList texts;
    // Consumes the lines: a following newLines() won't return them again.
    for (const OpLine& l : newLines())
        texts << l.text;
    return texts;
}

// Puts all points at the same pos, with ids counted from 0. The caller owns the returned event.
QTouchEvent* touch(QEvent::Type type, QPointF pos, int points) {
    QList<QTouchEvent::TouchPoint> list;
    for (int i = 0; i < points; ++i) {
        QTouchEvent::TouchPoint p(i);
        p.setPos(pos);
        p.setScreenPos(pos);
        p.setStartScreenPos(pos);
        p.setState(type == QEvent::TouchBegin ? Qt::TouchPointPressed
                   : type == QEvent::TouchEnd ? Qt::TouchPointReleased
                                              : Qt::TouchPointMoved);
        list.append(p);
    }
    const Qt::TouchPointStates states = list.isEmpty() ? Qt::TouchPointStates() : Qt::TouchPointStates(list[0].state());
    return new QTouchEvent(type, xvfb::QtEnvironment::touchDevice(), Qt::NoModifier, states, list);
}

QWidget* exposedWindow(int width, int height) {
    if (xvfb::XvfbEnvironment::display().empty())
        return nullptr;
    auto* w = new QWidget;
    w->setGeometry(0, 0, width, height);
    // The panels' background, as a palette: a style sheet would reach every child and dialog too.
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QColor(51, 51, 51));
    w->setPalette(p);
    w->setAutoFillBackground(true);
    w->show();
    // The caller owns the window on success; one that isn't exposed in time is deleted here and
    // reported as null.
    if (!QTest::qWaitForWindowExposed(w)) {
        delete w;
        return nullptr;
    }
    return w;
}

QImage screenOf(QWidget* w) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // frameGeometry() is in screen coordinates only for a top-level widget, so a child widget
    // would cut out the wrong area.
    const QRect r = w->frameGeometry();
    return xvfb::grabScreen().copy(r);
}

void keepPicture(const QImage& image, const QString& name) {
    const QByteArray dir = qgetenv("VX_SCREENSHOT_DIR");
    if (dir.isEmpty() || image.isNull())
        return;
    image.save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace vxtest
