// The row of every touch scroll list: a skinned button holding up to three child widgets (or one for
// both sides), a drag handle with the area in which a press starts a move, a lifted look while it is
// dragged and a focus that clears itself at a press anywhere outside. Presses go on to the list.
#pragma once

#include <vxtoolkit/VXButtons.h>

#include <QLabel>
#include <QProxyStyle>
#include <QRect>

class QGraphicsDropShadowEffect;
class QHBoxLayout;
class QVBoxLayout;

// Draws no focus frame, so a pressed or focused row never shows a dotted rectangle.
class BaseItemStyle : public QProxyStyle {
public:
    BaseItemStyle();
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

class VXBaseItemWidget : public VXPushbutton {
    Q_OBJECT
public:
    enum ChildPosEnum { ChildPosLeft = 0, ChildPosRight = 1, ChildPosOnly = 2, ChildPosThird = 3 };
    enum DragFlagAlignment { DragFlagNone = 0, DragFlagLeft = 1, DragFlagRight = 2 };

    explicit VXBaseItemWidget(QWidget* parent = nullptr);
    ~VXBaseItemWidget() override;

    virtual void setChild(QWidget* child, ChildPosEnum pos);
    virtual bool createWidget();
    virtual QWidget* getChild(ChildPosEnum pos);
    virtual QWidget* getLeftChild();
    virtual QWidget* getRightChild();
    virtual QWidget* getThirdChild();
    // A look-alike that floats under the finger while this row is moved; none moves the row itself.
    virtual VXBaseItemWidget* clone();
    virtual void setSelectedStyle();
    virtual void setNormalStyle();
    virtual void setPopup(bool on);
    virtual void setDragFlag(bool on);
    virtual void setDragFlagAlignment(DragFlagAlignment alignment);
    virtual DragFlagAlignment getDragFlagAlignment();
    virtual QRect getDragArea();

    void removeLeftChild();
    void removeRightChild();
    void removeThirdChild();
    bool haveOnlyOneChild() const { return onlyOneChild; }
    void setFocusState(bool on) { focusState = on; }
    bool getFocusState() const { return focusState; }
    bool getDragFlag() const { return dragFlag; }
    bool isPopup() const { return popup; }
    QPoint getHandlePos() const;
    QLabel* handle() { return &handleLabel; }
    QGraphicsDropShadowEffect* shadow() const { return shadowEffect; }
    QVBoxLayout* verticalLayout() const { return vLayout; }
    QHBoxLayout* horizontalLayout() const { return hLayout; }

signals:
    void signalResize();
    void signalLostFocus();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void detach(QWidget*& slot);
    void calculateDragArea();
    void prepareHandle();
    void pressAt(const QPoint& global);

    QWidget* leftChild = nullptr;
    QWidget* rightChild = nullptr;
    QWidget* thirdChild = nullptr;
    QVBoxLayout* vLayout = nullptr;
    QHBoxLayout* hLayout = nullptr;
    bool onlyOneChild = false;
    bool dragFlag = false;
    bool popup = false;
    DragFlagAlignment flagAlignment = DragFlagNone;
    QRect dragArea;
    bool focusState = false;
    QLabel handleLabel;
    BaseItemStyle* itemStyle = nullptr;
    QGraphicsDropShadowEffect* shadowEffect = nullptr;
};
