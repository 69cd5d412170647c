#include <mainpanelvideo/InPlaceGLContext.h>

#include <QGLWidget>
#include <QOpenGLContext>
#include <QWidget>
#include <QWindow>

namespace {

// What QGLContext asks of the window it draws on: an OpenGL surface of the context's format. A window
// made otherwise would be destroyed and made again by the context's making.
void readyWindow(QWidget* widget, const QGLFormat& format) {
    widget->setAttribute(Qt::WA_NativeWindow);
    if (QWindow* window = widget->windowHandle()) {
        window->setSurfaceType(QSurface::OpenGLSurface);
        window->setFormat(QGLFormat::toSurfaceFormat(format));
    }
}

} // namespace

InPlaceGLContext::InPlaceGLContext(const QGLFormat& format, const QGLWidget* share)
    : QGLContext(format), mShare(share) {}

void InPlaceGLContext::prepare(QWidget* widget) const {
    readyWindow(widget, requestedFormat());
}

bool InPlaceGLContext::createOnWindow() {
    if (isValid())
        return true;
    auto* widget = dynamic_cast<QWidget*>(device());
    if (!widget)
        return false;
    widget->winId();
    mAllowed = true;
    return create(mShare ? mShare->context() : nullptr);
}

bool InPlaceGLContext::create(const QGLContext* shareContext) {
    return mAllowed && QGLContext::create(shareContext);
}

void InPlaceGLContext::makeCurrent() {
    if (isValid())
        QGLContext::makeCurrent();
}

void InPlaceGLContext::doneCurrent() {
    if (isValid())
        QGLContext::doneCurrent();
}

void InPlaceGLContext::swapBuffers() const {
    if (isValid())
        QGLContext::swapBuffers();
}

QGLContext* InPlaceGLContext::windowless(const QGLFormat& format, const QGLWidget* share) {
    auto* gl = new QOpenGLContext;
    gl->setFormat(QGLFormat::toSurfaceFormat(format));
    if (share && share->context())
        gl->setShareContext(share->context()->contextHandle());
    gl->create();
    // Valid already: the widget made with it makes no window of its own for it.
    return QGLContext::fromOpenGLContext(gl);
}

void InPlaceGLContext::keep(QGLWidget* widget) {
    // The widget deletes its QGLContext first, which lets go of the QOpenGLContext, deleted then with
    // the widget's other children.
    if (QGLContext* c = widget->context())
        if (QOpenGLContext* gl = c->contextHandle())
            gl->setParent(widget);
}

void InPlaceGLContext::makeWindow(QWidget* widget, const QGLFormat& format) {
    readyWindow(widget, format);
    widget->winId();
}
