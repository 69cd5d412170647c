// GL contexts that leave their widgets' X windows to Qt, so that each window is made once, where its
// widget is, at the widget's size. QGLWidget's own context makes the widget's window in the widget's
// constructor, as a top-level window at a default size (its parent has no box yet), which Qt then
// moves under the parent's window and resizes once the widget is placed: on the GUI thread a round
// trip to the X server for each window made, moved or resized, and one per level of the window's
// ancestors for each configure notice Qt answers (it walks them to the root).
//
// A widget made with an InPlaceGLContext (QGLWidget(context, parent, share), then prepare()) gets its
// window from Qt when it is first shown (or its window is asked for), and the context itself is made
// when the widget first draws (create()), sharing with the given widget's: a view that has drawn
// nothing yet costs no context.
#pragma once

#include <QGLContext>
#include <QGLFormat>

class QGLWidget;
class QWidget;

class InPlaceGLContext : public QGLContext {
public:
    InPlaceGLContext(const QGLFormat& format, const QGLWidget* share);

    // Readies the window of widget (made with this context, its window not made yet) for GL drawing in
    // this context's format: Qt then makes it as it is.
    void prepare(QWidget* widget) const;
    // Makes the context, on the widget's window (made now, where the widget is, if it is not made yet);
    // true when the context is there.
    bool createOnWindow();

    // Until createOnWindow(), QGLWidget's own request to make the context (in its constructor) is
    // declined, and there is nothing to make current or to swap.
    bool create(const QGLContext* shareContext = nullptr) override;
    void makeCurrent() override;
    void doneCurrent() override;
    void swapBuffers() const override;

    // A context in format made at once on no window, sharing with share's when given, for a widget that
    // only lends its context to others (QGLWidget(context, parent)); keep() then gives the widget the
    // context's ownership (it goes with the widget).
    static QGLContext* windowless(const QGLFormat& format, const QGLWidget* share);
    static void keep(QGLWidget* widget);
    // A plain widget's X window made now for GL drawing in format, where the widget is, at its size
    // (its ancestors' windows with it): the window a QGLContext made for the widget draws on.
    static void makeWindow(QWidget* widget, const QGLFormat& format);

private:
    const QGLWidget* mShare;
    bool mAllowed = false;
};
