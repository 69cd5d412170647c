// The crop page's picture of the frame: four edge lines over the 613 x 346 frame area, the remaining
// area filled, and one touch handle per edge beside the frame. Handles hold their edge in tenths
// (-1000 to 1000) through their position; the panel reports drags through signalMove and takes the
// page's values through setHandle, except while a handle is held.
#pragma once

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QMetaType>
#include <QPoint>
#include <QStringList>
#include <QWidget>

// Kind of a handle: the side of the frame it sits on.
enum HUNDLE_TYPE { HUNDLE_RIGHT = 0, HUNDLE_LEFT = 1, HUNDLE_TOP = 2, HUNDLE_BOTTOM = 3 };
enum enumLabelState { LABEL_NORMAL = 0, LABEL_PRESSED = 1, LABEL_DISABLED = 2 };
// The edge a move names: 0 top, 1 bottom, 2 right, 3 left.
enum emCropDirection { CROP_TOP = 0, CROP_BOTTOM = 1, CROP_RIGHT = 2, CROP_LEFT = 3 };
Q_DECLARE_METATYPE(emCropDirection)

class EffectControlHundle : public QLabel {
    Q_OBJECT
public:
    EffectControlHundle(HUNDLE_TYPE type, QWidget* parent, QString unused = QString());
    ~EffectControlHundle() override;

    // Moves the handle to the place of value v (tenths); returns that place.
    QPoint setValue(int v);
    // The value of a place, or of the handle's own place when p is null.
    int GetVlaue(QPoint* p = nullptr) const;
    void changeLabelState(enumLabelState state);
    virtual void setLongText(QString text);
    void ShowTip(QString text);
    QLabel* tip() const { return mTip; }
    HUNDLE_TYPE type() const { return mType; }
    enumLabelState labelState() const { return mState; }

signals:
    void signalPress();
    void signalRelease();
    void signalmove();
    void signalDrawTip(EffectControlHundle* hundle);

protected:
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    bool vertical() const { return mType == HUNDLE_RIGHT || mType == HUNDLE_LEFT; }

    HUNDLE_TYPE mType;
    QImage* mImage = nullptr;
    QStringList mSkin;
    QPoint mPrevious;
    QPoint mCurrent;
    QLabel* mTip = nullptr;
    QString mLongText;
    QWidget* mHost;
    enumLabelState mState = LABEL_NORMAL;
};

class EffEctConrtrolPanl : public QWidget {
    Q_OBJECT
public:
    explicit EffEctConrtrolPanl(QWidget* parent);
    ~EffEctConrtrolPanl() override;

    // bottom, top, left, right (-100.0 to 100.0).
    void setHandle(QList<float> values);
    // Hides QWidget::setDisabled: the panel stays enabled, its handles do not.
    void setDisabled(bool disabled);
    bool isPanelDisabled() const { return mDisabled; }
    bool isPressed() const { return mPressed; }
    EffectControlHundle* handle(int type) const { return mHandles[type]; }
    // The edge lines last drawn.
    int leftX() const { return mLeftX; }
    int bottomY() const { return mBottomY; }
    int rightX() const { return mRightX; }
    int topY() const { return mTopY; }

signals:
    void signalMove(emCropDirection direction, float value);
    void signalRelease();

public slots:
    void slotHandleValueshow(EffectControlHundle* Hundle);
    void slotMoveTop();
    void slotMoveDown();
    void slotMoveRight();
    void slotMoveLeft();
    void slotSizeFull(bool isReleaseOutside);
    void slotSize4_3(bool isReleaseOutside);
    void slotPresse();
    void slotRelease();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void connectHandles();
    void disconnectHandles();
    void setValues(int top, int bottom, int left, int right);

    EffectControlHundle* mHandles[4];
    int mLeftX = 0;
    int mBottomY = 0;
    int mRightX = 0;
    int mTopY = 0;
    QColor mFill{65, 95, 186};
    QColor mLine{0, 232, 0};
    float mOpacity = 0.7f;
    bool mDisabled = false;
    bool mPressed = false;
    QImage mFrame;
};
