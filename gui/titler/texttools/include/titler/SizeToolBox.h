// The font size row of the text tools: an editable size box with a list of common sizes and two
// step buttons. It holds one size per style run of the shown text, so a text whose runs differ is
// stepped as a whole while each run keeps its own size; such a text shows its smallest size and
// "+". Sizes run from 20 to 999.
#pragma once

#include <titler/TextToolTypes.h>

#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QRegExpValidator>
#include <QStringList>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class VXCombobox;
class VXPushbutton;
class VXTickTimer;

// The validator of the size field: every check reports whether the text is acceptable; a text
// that is only a beginning ("1" of "120") counts as not valid.
class ComboxLineEditRegExpValidator : public QRegExpValidator {
    Q_OBJECT
public:
    ComboxLineEditRegExpValidator(const QRegExp& rx, QObject* parent);
    explicit ComboxLineEditRegExpValidator(QObject* parent);
    QValidator::State validate(QString& text, int& pos) const override;

signals:
    void validText(bool isValid) const;
};

// The size box's field: its text centred, drawn selected while it is being edited.
class SizeBoxLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit SizeBoxLineEdit(QWidget* parent);
    void changeLineEditState(int state);
    int lineEditState() const { return m_state; }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    int m_state = 0;
};

class SizeToolBox : public QWidget {
    Q_OBJECT
public:
    static const int MAXSIZE;
    static const int MINSIZE;
    static const int DEFAULT_SIZE;
    static const int SIZELABEL_WIDTH;
    static const int WIDGET_HEIGHT;
    static const int NEXTBTN_WIDTH;
    static const int PREVIOUSBTN_WIDTH;
    static const int LAYOUT_SPACING;
    static const int LAYOUT_MARGIN;
    static const int SPACING_BETWEEN_SIZELABEL_AND_COMBOBOX;
    static const int COMBOBOX_WIDTH;
    static const int SPACING_BETWEEN_COMBOBOX_AND_PTLABEL;
    static const int SWITCHSEPARATOR_WIDTH;
    static const int MAX_COUNT;
    static const int COMBOBOX_MAXCOUNT;
    static const char* const SIZE_LABEL_REST_STYLE;
    static const char* const SIZE_LABEL_DISABLED_STYLE;
    static const char* const PT_LABEL_REST_STYLE;
    static const char* const PT_LABEL_DISABLED_STYLE;
    static const char* const PREVIOUSBTN_ICON_PATH;
    static const char* const NEXTBTN_ICON_PATH;
    static const char* const PREVIOUSBTN_ICON_DISABLED_PATH;
    static const char* const NEXTBTN_ICON_DISABLED_PATH;
    static const QSize ICON_SIZE;
    static const char* const SWITCHSEPARATOR_STYLE;
    static const char* const SWITCHSEPARATOR_DISABLED_STYLE;
    static const char* const REGEXP_VALUE;
    static const char* const COMBOBOX_SIZELIST[];
    static const char* const TOTAL_SIZELIST[];

    explicit SizeToolBox(QWidget* parent);
    ~SizeToolBox() override;

    void setFontSize(QList<int> sizes);
    int getCurrentSize();
    void clearFocusOfSizeBoxLineEdit(bool);
    void hideComboxList();
    void setWidgetEnabled();
    void setWidgetDisabled();
    void resetInitializeStyle();
    void translateText();

    // Read access for the panel's tests.
    QList<int> sizeList() const { return m_sizeList; }
    VXCombobox* sizeBox() const { return m_pSizeBox; }
    SizeBoxLineEdit* sizeField() const { return m_pSizeField; }
    VXPushbutton* nextButton() const { return m_pNextBtn; }
    VXPushbutton* previousButton() const { return m_pPreviousBtn; }
    QLabel* sizeLabel() const { return m_pSizeLabel; }
    QLabel* ptLabel() const { return m_pPtLabel; }
    QLabel* separator() const { return m_pSeparator; }
    bool isEditing() const { return m_bEditing; }
    int sizeBoxState() const { return m_sizeBoxState; }
    VXTickTimer* tapTimer() const { return m_pTapTimer; }

signals:
    void sizeChange(QList<int_32> fontSizeList, int_32 id);
    void validEditingText();
    void setComboxIndex(int index);
    void signalSizeToolBoxEditDone();
    void signalShowSizeComboxList(bool isShow);

public slots:
    void fontSizeChanged(QString fontSize);
    void fontSizeToNext();
    void fontSizeToPrevious();
    void editSizeFinished();
    void nextBtnPressed();
    void nextBtnReleased();
    void previousBtnPressed();
    void previousBtnReleased();
    void setValid(bool isValid);
    void sendSignalOfShowCombox(bool isShow);

protected:
    bool eventFilter(QObject* obj, QEvent* e) override;
    void customEvent(QEvent* e) override;

private:
    void createWidgets();
    void createConnection();
    void step(bool next);
    void finishEditing();
    void resetLastValidTextAndShowWarning();
    void showWarningMessage();
    void setLineEditEditable();
    void setFocusForLineEdit();
    void setLineEditReadOnly();
    void changeSizeComboxState(int state);
    void paintSizeBox();
    void setButton(VXPushbutton* b, bool enabled, const char* icon, const char* disabledIcon);
    bool allEntriesAre(int size) const;
    bool fieldEvent(QEvent* e);
    QString fieldObjectName() const;

    QLabel* m_pSizeLabel = nullptr;
    QLabel* m_pPtLabel = nullptr;
    VXCombobox* m_pSizeBox = nullptr;
    SizeBoxLineEdit* m_pSizeField = nullptr;
    VXPushbutton* m_pNextBtn = nullptr;
    VXPushbutton* m_pPreviousBtn = nullptr;
    QLabel* m_pSeparator = nullptr;
    QList<int> m_sizeList;
    int m_skipNextIndexChange = 0;
    bool m_bEditing = false;
    QHBoxLayout* m_pOuterLayout = nullptr;
    QHBoxLayout* m_pRowLayout = nullptr;
    ComboxLineEditRegExpValidator* m_pValidator = nullptr;
    bool m_bValid = true;
    QString m_lastValidText = QStringLiteral("64");
    VXTickTimer* m_pTapTimer = nullptr;
    int m_sizeBoxState = 0;
    QList<QString> m_sizeBoxImages;
    // The widget of the open list that the current touch began on.
    QPointer<QWidget> m_pTouchTarget;
};
