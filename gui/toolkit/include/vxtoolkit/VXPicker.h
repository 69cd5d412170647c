// The picker wheel (three rows of a wrapping integer range under a highlight band, turned by a finger
// with smoothing and flick, by the mouse, by its repeating arrows or the mouse wheel) and the date,
// time and number picker dialog built from such wheels.
#pragma once

#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXDialogs.h>
#include <vxtoolkit/VXLineEdit.h>
#include <vxtoolkit/VXWidgets.h>

#include <QLabel>
#include <QPixmap>
#include <QPoint>
#include <QWidget>

// Keeps a number on a wheel of labels and gathers several such wheels into a dialog. The wheel
// holds its state in two parallel arrays, labels and values, in which row 1 is the selected
// number. Buttons, the mouse wheel, a drag or the flick timer turn it, and signalValueChanged
// carries the new value to its owner. The dialog keeps one array of wheels and one of separators,
// takes limits and current values as int arrays with a count, and hands the values out through its
// signals.
class VXPickerWidget : public QWidget {
    Q_OBJECT
public:
    explicit VXPickerWidget(QWidget* parent);
    ~VXPickerWidget() override;

    // Row 1 is the middle of the three visible rows, so the selected value is read from the row
    // itself and has no copy that could drift from it.
    int getCurrentValue() const { return m_value[1]; }
    void setFill(int fill) { m_fill = fill; }
    // QWidget::setFont is not virtual, so this one hides it: a call made through a QWidget pointer
    // reaches the base version and passes this one by.
    void setFont(const QFont& font);
    void setCurrentValue(int v);
    void setMinValue(int min);
    void setMaxValue(int max);
    void setRange(int min, int max);
    int getValue(int value, int step) const;

    // Stores the flag and nothing else; a flick timer that is already running is not touched here.
    virtual void setAutoFlick(bool on) { m_bAutoFlick = on; }
    bool isAutoFilck() const { return m_bAutoFlick; }
    virtual void setStartPoint(const QPoint& p) { m_startPoint = p; }
    virtual void setEndPoint(const QPoint& p);
    virtual bool isFlickEnd();
    virtual void stopFlick();
    void stopAutoFlick();
    virtual QPoint getDistance();

    // Read access for owners and tests: the labels in row order (0 to 2 visible, 3 spare), their values,
    // the flick timer's id (0 when none), the board and the arrows.
    QLabel* rowLabel(int i) const { return m_pLabel[i]; }
    // i runs from 0 to 3 and is not checked.
    int rowValue(int i) const { return m_value[i]; }
    int flickTimerId() const { return m_timerId; }
    QWidget* board() const { return m_pBoard; }
    VidodEventButton* upButton() const { return m_pUpButton; }
    VidodEventButton* downButton() const { return m_pDownButton; }
    VXVidodWidget* upArea() const { return m_pUpArea; }
    VXVidodWidget* downArea() const { return m_pDownArea; }
    // One step of the 50 ms flick timer.
    void flickTick();

signals:
    void signalValueChanged(int value);

public slots:
    void slotScrollUpByOne();
    void slotScrollDownByOne();

private slots:
    void slotUpperButtonPress();
    void slotUpperButtonRelease(bool rs);
    void slotUpperPress();
    void slotUnderButtonPress();
    void slotUnderButtonRelease(bool rs);
    void slotUnderPress();

protected:
    bool eventFilter(QObject* obj, QEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QString textOf(int value) const;
    void setTexts();
    void setText(int row);
    void scrollByChangedValue(int d);
    void revertToDefaultPostion();
    static void sendMouse(QWidget* to, QEvent::Type type);

    VidodEventButton* m_pUpButton;
    VXVidodWidget* m_pUpArea;
    VidodEventButton* m_pDownButton;
    VXVidodWidget* m_pDownArea;
    QWidget* m_pBoard;
    QLabel* m_pLabel[4];
    // Entry i belongs to m_pLabel[i]. With these starting values getCurrentValue() gives 2 until
    // something sets the rows anew.
    int m_value[4] = {1, 2, 3, 4};
    // The limits start as 0 to 99.
    int m_max = 99;
    int m_min = 0;
    int m_fill = 1;
    QPixmap* m_pWindowImage;
    QPoint m_lastMousePos;
    QPoint m_startPoint;
    QPoint m_endPoint;
    // Qt never gives a running timer the id 0, so 0 can stand for "no timer".
    int m_timerId = 0;
    bool m_bAutoFlick = false;
    bool m_bVidodBegun = false;
};

enum PICKERTYPE {
    PICKERTYPE_DATETIME = 0,
    PICKERTYPE_TIME_RESET = 1,
    PICKERTYPE_TIME = 2,
    PICKERTYPE_RATE = 3,
};

class VXTimeDialog : public VXDialog {
    Q_OBJECT
public:
    VXTimeDialog(PICKERTYPE type, QFont* font, QString title, int count, QWidget* parent);
    ~VXTimeDialog() override;

    void setText(QString title);
    // The pointer carries no length, so count has to match what the array really holds.
    bool setPickersMaxValue(int* values, int count);
    bool setPickersMinValue(int* values, int count);
    bool setPickersRange(int* maxValues, int* minValues, int count);
    bool setPickersCurrentValue(int* values, int count);
    int* GetPickersValue();
    void StopFlick();
    void setDate(bool on);
    void setDateMax(int year, int month);
    void changeSystemLanguage();

    // Read access for owners and tests.
    VXPickerWidget* picker(int i) const { return m_pPickers[i]; }
    QLabel* separator(int i) const { return m_pSeparators[i]; }
    VXLabel* titleLabel() const { return m_pTitleLabel; }
    VXPushbutton* resetButton() const { return m_pResetButton; }
    VXPushbutton* setButton() const { return m_pSetButton; }
    VXPushbutton* cancelButton() const { return m_pCancelButton; }
    int pickerCount() const { return m_nPickerCount; }

signals:
    // Carries a bare pointer and a count, not a copy: a receiver that needs the numbers later has
    // to copy them while it handles the signal.
    void signalvalChange(int* val, int num);
    void signalSetTime(int* val, int num);

public slots:
    void slotSetpressed();
    void slotCancelpressed();
    void slotResetpressed();
    void slotSetreleased(bool bIsReleasedOutside);
    void slotCancelreleased(bool bIsReleasedOutside);
    void slotResetreleased(bool bIsReleasedOutside);
    void slotYearChange(int val);
    void slotMonthChange(int val);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void paintPanel();
    void sendClosingNotice();

    PICKERTYPE m_ePickerType;
    VXLabel* m_pTitleLabel = nullptr;
    VXPushbutton* m_pResetButton = nullptr;
    VXPushbutton* m_pSetButton = nullptr;
    VXPushbutton* m_pCancelButton = nullptr;
    // An array of pointers that picker(i) indexes without a range check, so i must be from 0 to
    // pickerCount() - 1.
    VXPickerWidget** m_pPickers = nullptr;
    QLabel** m_pSeparators = nullptr;
    QFont* m_pFont;
    QPixmap* m_pBackground = nullptr;
    int* m_pValues = nullptr;
    int m_nPickerCount;
    bool m_bDate = false;
};
