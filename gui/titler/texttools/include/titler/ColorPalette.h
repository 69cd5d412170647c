// The colour palette: the titler's frameless modal pop-up of thirty fixed colours in which the text
// colour and the edge colour are picked. A released colour is a preview (state 0), OK confirms the
// selected colour (1) and Cancel returns the colour the palette opened with (2). The palette can be
// dragged by its own area, its top-left corner kept inside the titler window.
#pragma once

#include <titler/TextToolTypes.h>

#include <QDialog>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

class QButtonGroup;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class VXPushbutton;

class ColorPalette : public QDialog {
    Q_OBJECT
public:
    static const int ROW_COUNT = 3;
    static const int CULUMN_COUNT = 10;
    static const int PALETTE_WIDTH = 640;
    static const int PALETTE_HEIGHT = 333;
    static const int PALETTE_LABEL_WIDTH = 226;
    static const int PALETTE_LABEL_HEIGHT = 30;
    static const int OK_CANCEL_WIDTH = 160;
    static const int OK_CANCEL_HEIGHT = 48;
    static const QRect TOPLINE_RECT;
    static const QRect BOTTOMLINE_RECT;
    static const char* const PALETTE_LABEL_STYLE;
    // The skin of every button of the palette and of the text colour tool.
    static const char* const BUTTON_SKIN;

    ColorPalette(QString colour, QWidget* parent);
    ~ColorPalette() override;

    void setCurrentColor(QString colour);
    void translateText();

    QString currentColor() const { return mCurrentColor; }
    QString openingColor() const { return mOpeningColor; }
    int currentIndex() const { return mCurrentIndex; }
    QRect titlerWindowRect() const { return mWindowRect; }
    const QStringList& colorTable() const { return mColorTable; }
    VXPushbutton* colorButton(int id) const { return mColorButtons.value(id); }
    VXPushbutton* okButton() const { return mOkButton; }
    VXPushbutton* cancelButton() const { return mCancelButton; }

signals:
    void sendColorValue(QString colorValue, int_32 isOK);

public slots:
    void setTitlerWindowRect(QRect rect);

private slots:
    void setColorValue(int colorValueIndex);
    void oKButtonClicked();
    void cancelButtonClicked();
    void oKButtonPressed();
    void cancelButtonReleased();
    void cancelButtonPressed();
    void oKButtonReleased();
    void colorButtonPressed(int index);
    void colorButtonReleased(int index);

protected:
    bool eventFilter(QObject* obj, QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void initColorValueList();
    void createColorPaletteWidget();
    void createColorPaletteLabel();
    void createColorBtnGroup();
    void createOKAndCancelWidget();
    void createConnections();
    void drawFocusBoundingRect(QWidget* button);
    void drawHorizontalLine(QPainter& painter, const QRect& rect);
    void hideSoftKeyboardMask();

    QLabel* mTitleLabel = nullptr;
    VXPushbutton* mOkButton = nullptr;
    VXPushbutton* mCancelButton = nullptr;
    QButtonGroup* mButtonGroup = nullptr;
    QGridLayout* mGridLayout = nullptr;
    QHBoxLayout* mGridRowLayout = nullptr;
    QHBoxLayout* mButtonRowLayout = nullptr;
    QHBoxLayout* mTitleRowLayout = nullptr;
    QVBoxLayout* mMainLayout = nullptr;
    QString mCurrentColor;
    QString mOpeningColor;
    QPoint mPressOffset;
    QPixmap mFramePixmap;
    QString mDragMark;
    QStringList mColorTable;
    QRect mWindowRect;
    QList<VXPushbutton*> mColorButtons;
    int mCurrentIndex = 0;
};
