#include <mainpanelvideo/GLVideoView.h>

#include <mainpanelvideo/InPlaceGLContext.h>

#include <cmnfw/ILogManager.h>

#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QResizeEvent>
#include <QTouchEvent>
#include <QX11Info>

#include <xcb/xcb.h>

#include <atomic>
#include <cstring>
#include <ctime>

#include <vector>

#include <syslog.h>

namespace {

// The start-up benchmark's mark: when the NEXT view first drew a renderer texture, once per process,
// in the monotonic clock every process of the machine shares.
void markFirstNextTexture() {
    static std::atomic<bool> marked{false};
    if (marked.exchange(true))
        return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    LOG_EVENT(LOG_INFO, "[GLVideoView]", 200,
              "NEXT painted its first renderer texture at monotonic %lld.%09ld",
              static_cast<long long>(now.tv_sec), now.tv_nsec);
}

} // namespace

// The view's X window is made by Qt where the view is, at its size, when the view is first shown; its
// context when it first draws.
GLVideoView::GLVideoView(QWidget* parent, const QGLWidget* shareWidget, QFont* font)
    : QGLWidget(new InPlaceGLContext(QGLFormat::defaultFormat(), shareWidget), parent, shareWidget),
      mFont(font) {
    static_cast<InPlaceGLContext*>(context())->prepare(this);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setAutoFillBackground(false);
}

bool GLVideoView::event(QEvent* e) {
    QEvent::Type mouse = QEvent::None;
    switch (e->type()) {
    case QEvent::TouchBegin:
        mouse = QEvent::MouseButtonPress;
        break;
    case QEvent::TouchUpdate:
        mouse = QEvent::MouseMove;
        break;
    case QEvent::TouchEnd:
        mouse = QEvent::MouseButtonRelease;
        break;
    default:
        return QGLWidget::event(e);
    }
    auto* t = static_cast<QTouchEvent*>(e);
    if (t->touchPoints().isEmpty())
        return QGLWidget::event(e);
    const QPointF p = t->touchPoints().first().pos();
    QMouseEvent m(mouse, QPointF(int(p.x()), int(p.y())), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    return QGLWidget::event(&m);
}

// A view of fixed size keeps it, whatever size the window system reports. The view sets its viewport
// at every paint and has no GL state of its own to set up, so a resize makes no context current
// (QGLWidget's does, each a round trip to the X server on the GUI thread): the first paint sets the
// context up.
void GLVideoView::resizeEvent(QResizeEvent* e) {
    const QSize fixed = minimumSize();
    if (fixed == maximumSize() && !fixed.isEmpty() && e->size() != fixed) {
        resize(fixed);
        return;
    }
    QWidget::resizeEvent(e);
}

// The window is made by the time the view is shown and mapped just after: its background is black
// from then on, so the X server fills it black as it is mapped or exposed, with no paint of ours.
void GLVideoView::showEvent(QShowEvent* e) {
    QGLWidget::showEvent(e);
    if (mReadyAtShow)
        static_cast<InPlaceGLContext*>(context())->createOnWindow();
    const WId window = internalWinId();
    if (!window || window == mBlackWindow || !QX11Info::isPlatformX11())
        return;
    xcb_connection_t* c = QX11Info::connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t black = screen ? screen->black_pixel : 0;
    xcb_change_window_attributes(c, static_cast<xcb_window_t>(window), XCB_CW_BACK_PIXEL, &black);
    mBlackWindow = window;
}

bool GLVideoView::looksBlack() const {
    if (mVideoId == 11)
        return false;
    return (mVideoId == 10 || mTextureId == kNoTexture) && !(mDirectMode && mFont) && !mOverlayShown;
}

// Until the view first draws something other than black, the X server's fill of its window is its
// look: a GL paint of black then is left out, and the view's context is made at its first paint. Each
// paint of black made the view's context current and put the picture on the screen, round trips to
// the X server on the GUI thread: the PGM and input views painted black before NEXT's first picture,
// PGM at every frame until it shows the programme.
void GLVideoView::paintEvent(QPaintEvent* e) {
    const WId window = internalWinId();
    if (!mReadyAtShow && window && window == mBlackWindow && window != mPaintedWindow && looksBlack())
        return;
    if (!static_cast<InPlaceGLContext*>(context())->createOnWindow())
        return;
    mPaintedWindow = window;
    QGLWidget::paintEvent(e);
}

void GLVideoView::paintGL() {
    if (mVideoId == 11) {
        QPainter p(this);
        p.drawImage(0, 0,
                    QImage(mPaintOpacity ? QStringLiteral(":/ColorBalck") : QStringLiteral(":/ColorBarImage")));
        return;
    }
    if (mVideoId == 10 || mTextureId == kNoTexture) {
        // Black over the whole view by a clear: a painter's fill made the software renderer build
        // and compile the paint engine's fill program in each view's context, on the GUI thread
        // (some 40-50 ms of it before NEXT's first texture, over the panes', NEXT's and PGM's views).
        GLfloat was[4] = {0, 0, 0, 0};
        glGetFloatv(GL_COLOR_CLEAR_VALUE, was);
        glViewport(0, 0, width() * devicePixelRatio(), height() * devicePixelRatio());
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(was[0], was[1], was[2], was[3]);
    } else {
        glViewport(0, 0, width() * devicePixelRatio(), height() * devicePixelRatio());
        drawTexture(QRectF(-1, -1, 2, 2), mTextureId, GL_TEXTURE_2D);
        if (mVideoId == 1)
            markFirstNextTexture();
    }
    if (mDirectMode && mFont) {
        QPainter p(this);
        QFont f = *mFont;
        f.setPixelSize(28);
        p.setFont(f);
        p.setPen(QColor::fromRgbF(0.86, 0.86, 0.86, 1.0));
        p.drawText(300, 28, tr("DirectMode"));
    }
    if (mOverlayShown) {
        QPainter p(this);
        drawCamera(p);
    } else if (mPaintOpacity) {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 0, 0, 166));
    }
}

void GLVideoView::drawCamera(QPainter& p) {
    const bool dim = mPaintOpacity;
    auto picture = [&](const char* normal, const char* dimmed, QPoint at) {
        p.drawImage(at, QImage(QString::fromLatin1(dim ? dimmed : normal)));
    };
    picture(":/CameraBallBaseImage", ":/Camera", dim ? QPoint(0, 0) : QPoint(230, 67));
    if (mBallMoving || mBallGrabbed)
        picture(":/CameraMoveImage", ":/CameraMoveImageblack", mBall);
    else
        picture(":/CameraNormalImage", ":/CameraNormalImageblack", kBallRest);
    picture(":/CameraZBaseImage", ":/CameraZBaseImageblack", QPoint(691, 15));
    if (mZoomMoving || mZoomGrabbed)
        picture(":/CameraZMoveImage", ":/CameraZMoveImageblack", mKnob);
    else
        picture(":/CameraZNomalImage", ":/CameraZNomalImageblack", kKnobRest);
}

void GLVideoView::saveTexture(QImage* out, unsigned int textureId) const {
    if (!out)
        return;
    auto* self = const_cast<GLVideoView*>(this);
    // A view that has drawn nothing yet has no context (nor, never shown, a window) to read with.
    if (!static_cast<InPlaceGLContext*>(self->context())->createOnWindow())
        return;
    self->makeCurrent();
    QOpenGLContext* ctx = QOpenGLContext::currentContext();
    if (!ctx)
        return;
    QOpenGLFunctions* f = ctx->functions();
    // Read through a framebuffer holding the texture: exactly the thumbnail's region, whatever the
    // texture's own size.
    GLuint fbo = 0;
    f->glGenFramebuffers(1, &fbo);
    f->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    f->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textureId, 0);
    if (f->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        std::vector<unsigned char> buf(size_t(kThumbnailWidth) * kThumbnailHeight * 4);
        f->glPixelStorei(GL_PACK_ALIGNMENT, 4);
        f->glReadPixels(0, 0, kThumbnailWidth, kThumbnailHeight, GL_BGRA, GL_UNSIGNED_BYTE, buf.data());
        QImage image(kThumbnailWidth, kThumbnailHeight, QImage::Format_RGB32);
        for (int y = 0; y < kThumbnailHeight; ++y)
            std::memcpy(image.scanLine(y), buf.data() + size_t(y) * kThumbnailWidth * 4, kThumbnailWidth * 4);
        *out = image;
    }
    f->glBindFramebuffer(GL_FRAMEBUFFER, ctx->defaultFramebufferObject());
    f->glDeleteFramebuffers(1, &fbo);
}
