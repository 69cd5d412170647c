// The GL views of the main panel: one renderer texture (or black, or colour bars) drawn on the GUI
// thread with Qt's own buffer swap, a direct-mode caption, a dimming veil and, on the NEXT view, the
// overlaid camera controller. The PGM view reports presses.
#pragma once

#include <QGLWidget>
#include <QImage>
#include <QPoint>

class QPainter;

class GLVideoView : public QGLWidget {
    Q_OBJECT
public:
    GLVideoView(QWidget* parent, const QGLWidget* shareWidget, QFont* font);

    virtual int getVideoID() const { return mVideoId; }
    virtual void setVideoID(int id) { mVideoId = id; }
    void setTextureId(unsigned int id) { mTextureId = id; }
    unsigned int textureId() const { return mTextureId; }
    void setDirectModeInfo(bool on) { mDirectMode = on; }
    void setPaintOpacity(bool on) { mPaintOpacity = on; }
    bool paintOpacity() const { return mPaintOpacity; }
    // A view whose first picture is awaited (NEXT's): its context is made as it is first shown and it
    // draws from its first expose on, so that its first picture finds everything set up. Others make
    // their contexts when they first draw something other than black.
    void setReadyAtShow(bool on) { mReadyAtShow = on; }
    // Copies a 214 x 120 thumbnail texture into out (through a framebuffer, exactly that region).
    void saveTexture(QImage* out, unsigned int textureId) const;

    static constexpr unsigned int kNoTexture = static_cast<unsigned int>(-1);
    static constexpr int kThumbnailWidth = 214;
    static constexpr int kThumbnailHeight = 120;

protected:
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent*) override {}
    void mouseReleaseEvent(QMouseEvent*) override {}
    void paintEvent(QPaintEvent* e) override;
    void paintGL() override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    // The camera controller's pictures over the picture (NEXT view only).
    void drawCamera(QPainter& p);

    // Camera overlay state; only the NEXT view changes it.
    static constexpr QPoint kBallRest{349, 186};
    static constexpr QPoint kKnobRest{680, 190};
    bool mOverlayShown = false;
    bool mBallMoving = false;
    bool mZoomMoving = false;
    bool mBallGrabbed = false;
    bool mZoomGrabbed = false;
    QPoint mBall = kBallRest;
    QPoint mKnob = kKnobRest;

private:
    // Nothing but black to draw: no picture, no caption, no camera controller (the dimming veil over
    // black is black).
    bool looksBlack() const;

    // The X window whose background was made black, and the one the view last drew on with GL: until
    // the view draws on a window, the X server's fill of it is its black look.
    WId mBlackWindow = 0;
    WId mPaintedWindow = 0;
    bool mReadyAtShow = false;
    unsigned int mTextureId = kNoTexture;
    QFont* mFont = nullptr;
    int mVideoId = -1;
    bool mDirectMode = false;
    bool mPaintOpacity = false;
};

class GLPgmVideoView : public GLVideoView {
    Q_OBJECT
public:
    GLPgmVideoView(QWidget* parent, const QGLWidget* shareWidget)
        : GLVideoView(parent, shareWidget, nullptr) {}

signals:
    void signalPGMViewClicked();
    void signalVideoWidgetRendered();

protected:
    void mousePressEvent(QMouseEvent*) override { emit signalPGMViewClicked(); }
};
