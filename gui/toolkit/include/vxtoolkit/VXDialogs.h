// Pop-up windows of the toolkit: the frameless dialog base (nine-piece frame, shared centre point,
// current dialog, dimming mask) and the message box with its designs, buttons, check box, progress bar
// and loading icon.
#pragma once

#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXWidgets.h>

#include <QDialog>
#include <QFont>
#include <QLabel>
#include <QList>
#include <QString>
#include <QTextEdit>
#include <QTimer>

// Shows framed pop-up windows and, on top of them, a message box that collects the user's answer.
// VXDialog keeps the centre point and the current dialog in static members, so all dialogs of the
// process share them, while the mask belongs to one dialog. VXMessageDialog takes its design from
// an argument or from a message record, is then given its text and buttons, and has a pressed and
// a released slot for each button. Owners read the outcome with getButtonInfo().
class VXDialog : public QDialog {
    Q_OBJECT
public:
    // notCurrent defaults to true, so a caller that leaves it out gets a dialog marked as not
    // current.
    VXDialog(QWidget* parent, bool centerOnShow, bool notCurrent = true);
    ~VXDialog() override;

    // Being static, one call moves the point for the whole process, not for a single dialog.
    static void SetCenterPoint(int x, int y);
    static VXDialog* getCurrentDialog(VXDialog** out);
    void ShowORHideMask(bool show);
    QWidget* mask() const { return m_pMask; }

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    // QDialog acts on Escape and Enter in keyPressEvent(), which is not overridden, so that
    // handling stays in force beside this one.
    void keyReleaseEvent(QKeyEvent* e) override;
    void paintFrame(QPainter& painter);

    static int mCenterX;
    static int mCentery;
    // A raw pointer that Qt does not clear when the dialog is destroyed, so it must be reset
    // before the dialog it names goes away.
    static VXDialog* mCurrentDialog;

    bool m_bCenterOnShow;
    bool m_bNotCurrent;
    QWidget* m_pMask = nullptr;
};

struct _tagMessage {
    QString title;
    QString number;
    QString message;
    QString detail;
    QString extra;
    // 0 lies outside DesignType's 1 to 6, so an untouched record names no design.
    int design = 0;
};

class VXMessageDialog : public VXDialog {
    Q_OBJECT
public:
    // Odd values are plain designs, and the even value after each is the same size with a progress
    // bar: MEDIUM 3 and MEDIUM_PROGRESS 4 share a column in column(). Records carry these numbers
    // as plain ints, so renumbering would change what they mean.
    enum DesignType {
        DESIGN_SMALL = 1,
        DESIGN_SMALL_PROGRESS = 2,
        DESIGN_MEDIUM = 3,
        DESIGN_MEDIUM_PROGRESS = 4,
        DESIGN_LARGE = 5,
        DESIGN_LARGE_PROGRESS = 6,
    };

    VXMessageDialog(QWidget* parent, DesignType design, bool centerOnShow);
    // Without a DesignType argument the design has to come from the record. The non-const
    // reference needs a named record; a temporary does not bind.
    VXMessageDialog(_tagMessage& record, QWidget* parent, bool centerOnShow);
    ~VXMessageDialog() override;

    // Hides QWidget::setFont(const QFont&), so passing a QFont by value does not compile on this
    // type.
    void setFont(QFont* font);
    void setText(_tagMessage& record, bool withLoadingIcon);
    void addButton(QString text);
    void setCancelButton(VXPushbutton* button);
    void setCheckBox(VXCheckbox* box, QLabel* label, QString text);
    bool isCheckedCheckBox() const;
    QString getButtonInfo() const { return m_strButtonInfo; }
    void setMsgType(QString styleSheet);
    void setValue(int value);

    // Parts, for owners and tests.
    QList<VXPushbutton*> buttons() const { return m_buttonList; }
    QTextEdit* detailText() const { return m_pDetailText; }
    QWidget* loadingIcon() const { return m_pLoadingIcon; }
    QTimer* loadingTimer() const { return m_pLoadingTimer; }
    int loadingFrame() const { return m_nLoadingFrame; }
    int lineCount() const { return m_nLineCount; }
    VXProgressBar* progressBar() const { return m_pProgressBar; }
    DesignType design() const { return m_eDesignType; }

public slots:
    void slotBtnAPressed();
    void slotBtnBPressed();
    void slotBtnCPressed();
    void slotBtnDPressed();
    void slotBtnEPressed();
    void slotBtnCancelPressed();
    void slotBtnAReleased(bool bIsReleasedOutside);
    void slotBtnBReleased(bool bIsReleasedOutside);
    void slotBtnCReleased(bool bIsReleasedOutside);
    void slotBtnDReleased(bool bIsReleasedOutside);
    void slotBtnEReleased(bool bIsReleasedOutside);
    // Has no outside flag, unlike the five other released slots. Qt lets a slot drop trailing
    // signal arguments, so it can still be connected to signalReleased(bool), but it cannot tell
    // where the finger was lifted.
    void slotBtnCancelReleased();
    void slotSelectionChanged();
    void slotUpdateLoadingIcon();

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    int column() const; // 0 designs 1 and 2, 1 designs 3 and 4, 2 otherwise
    int dialogWidth() const;
    void layoutTitle();
    void layoutText();
    void layoutDetail();
    void layoutButtons();
    void wireButtons();
    void makeLoadingIcon(const QString& text);
    // Takes the button along with the flag, so slots for different buttons can share one body.
    void buttonReleased(VXPushbutton* button, bool outside);
    static QList<int> buttonXs(DesignType design);

    QLabel* m_pTitleLabel = nullptr;
    QLabel* m_pNumberLabel = nullptr;
    QWidget* m_pIconWidget = nullptr;
    QLabel* m_pTextLabel = nullptr;
    QTextEdit* m_pDetailText = nullptr;
    QWidget* m_pDetailCover = nullptr;
    VXProgressBar* m_pProgressBar = nullptr;
    // Each of the five buttons has its own member and its own pair of slots, so a sixth would need
    // all three.
    VXPushbutton* m_pBtnA = nullptr;
    VXPushbutton* m_pBtnB = nullptr;
    VXPushbutton* m_pBtnC = nullptr;
    VXPushbutton* m_pBtnD = nullptr;
    VXPushbutton* m_pBtnE = nullptr;
    QString m_strButtonInfo;
    QList<VXPushbutton*> m_buttonList;
    int m_nButtonCount = 0;
    QFont* m_pFont = nullptr;
    DesignType m_eDesignType;
    int m_nLineCount = 2;
    VXCheckbox* m_pCheckBox = nullptr;
    QLabel* m_pCheckLabel = nullptr;
    VXPushbutton* m_pCancelButton = nullptr;
    QWidget* m_pLoadingIcon = nullptr;
    QTimer* m_pLoadingTimer = nullptr;
    int m_nLoadingFrame = 1;
};
