// Helpers of the text tools' tests: taps from QTest's touch screen, a journal of the signals a box
// emits in the order it emits them, a temporary root with the titler's logging per test, the
// operation-log lines written since the last look, and the colours of the titler's image table (the
// drawn skins), read from the table itself.
#pragma once

#include <titler/TextToolTypes.h>

#include <fixtures/TempRoot.h>
#include <vxlock/APPEventFilter.h>
#include <xvfb/QtEnvironment.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/IPathManagerEx.h>
#include <j4sys.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QObject>
#include <QPoint>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QTouchEvent>
#include <QWidget>
#include <QtTest/QTest>

#include <filesystem>
#include <string>
#include <vector>

namespace texttoolstest {

// The one Qt environment of this program (one X server, one QApplication, one runtime folder), made
// once however many files include this header.
inline const auto* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new xvfb::QtEnvironment);

inline void touchPress(QWidget* w, QPoint at) {
    QTest::touchEvent(w, xvfb::QtEnvironment::touchDevice()).press(0, at, w);
}
inline void touchMove(QWidget* w, QPoint at) {
    QTest::touchEvent(w, xvfb::QtEnvironment::touchDevice()).move(0, at, w);
}
inline void touchRelease(QWidget* w, QPoint at) {
    QTest::touchEvent(w, xvfb::QtEnvironment::touchDevice()).release(0, at, w);
}
// A finger down and up again in the middle of the widget (or at a point of it).
inline void tap(QWidget* w, QPoint at) {
    touchPress(w, at);
    touchRelease(w, at);
}
inline void tap(QWidget* w) {
    tap(w, w->rect().center());
}

// A touch event of one point sent straight to a widget, as Qt delivers it once it has found the
// widget under the finger (for pop-up lists, whose window QTest's touch screen does not reach).
inline void sendTouch(QWidget* to, QEvent::Type type, QPointF pos) {
    QTouchEvent::TouchPoint p(0);
    p.setPos(pos);
    p.setScreenPos(to->mapToGlobal(pos.toPoint()));
    p.setStartScreenPos(p.screenPos());
    p.setState(type == QEvent::TouchBegin ? Qt::TouchPointPressed
               : type == QEvent::TouchEnd ? Qt::TouchPointReleased
                                          : Qt::TouchPointMoved);
    QTouchEvent e(type, xvfb::QtEnvironment::touchDevice(), Qt::NoModifier, Qt::TouchPointStates(p.state()),
                  {p});
    QApplication::sendEvent(to, &e);
}
inline void sendTap(QWidget* to, QPointF pos) {
    sendTouch(to, QEvent::TouchBegin, pos);
    sendTouch(to, QEvent::TouchEnd, pos);
}

struct Journal {
    std::vector<std::string> lines;
    void add(std::string line) { lines.push_back(std::move(line)); }
    void clear() { lines.clear(); }
};

// "[module] code: text" of one operation-log line.
inline QString opText(const QString& module, int code, const QString& text) {
    return QString("[%1] %2: %3").arg(module).arg(code, 3, 10, QChar('0')).arg(text);
}

// The colour the image table draws a resource image in; invalid when the table has no such row.
inline QColor tableColour(const QString& resource) {
    QFile f(TITLER_IMAGE_TABLE);
    if (!f.open(QIODevice::ReadOnly))
        return QColor();
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QStringList parts = in.readLine().section(';', 0, 0).simplified().split(' ');
        if (parts.size() == 4 && parts[0] == resource)
            return QColor("#" + parts[3]);
    }
    return QColor();
}

// A temporary root with the titler's logging and the default user's factory tree, per test.
class TextToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        texttools::registerTypes();
        j4sys_exit();
        j4sys_init();
        INIT_LOGGING(L"titler");
        // The default user's factory tree: its path table names the system-setting folder, where the
        // last text style is kept.
        std::filesystem::copy(std::filesystem::path(FACTORY_STAGE) / "DefaultData_ZJ",
                              mRoot.data() / "defaultuser", std::filesystem::copy_options::recursive);
    }
    void TearDown() override {
        // The edge slider makes the application's touch-lock filter; left installed, a touch another
        // test begins and never ends would hold its lock and refuse every later test's touches.
        APPEventFilter::release();
        IPathManagerEx::clearUp();
        UNINIT_LOGGING();
        ILogManager::clearUp();
        j4sys_exit();
    }
    // The "[module] code: text" parts of the text tools' lines written since the last call (the touch
    // lock writes its own).
    QStringList newOpLines(const QString& module = "Text Property Area") {
        QStringList lines;
        QFile f(QString::fromStdString(mRoot.sys("/var/log/j4_ope.log").string()));
        if (!f.open(QIODevice::ReadOnly))
            return lines;
        f.seek(mReadOffset);
        const QByteArray data = f.readAll();
        mReadOffset += data.size();
        static const QRegularExpression form(QStringLiteral("\\]: (\\[[^\\]]*\\] \\d{3}: .*)$"));
        for (const QByteArray& raw : data.split('\n')) {
            if (raw.isEmpty())
                continue;
            const auto m = form.match(QString::fromUtf8(raw));
            const QString line = m.hasMatch() ? m.captured(1) : QString::fromUtf8(raw);
            if (!m.hasMatch() || line.startsWith("[" + module + "]"))
                lines.append(line);
        }
        return lines;
    }

    testing_support::TempRootGuard mRoot;
    qint64 mReadOffset = 0;
};

} // namespace texttoolstest
