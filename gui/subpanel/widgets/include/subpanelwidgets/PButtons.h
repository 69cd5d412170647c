// The small parameter controls of the effect pages: one execute button, an A/B pair with an optional
// caption, a column of menu buttons with status texts, and a labelled slider with its value field.
// Each group object is a child of the page, but the widgets it makes are the page's own children,
// placed at page coordinates from the record; the group drives their look, texts and signals.
#pragma once

#include <vxtoolkit/VXWidgets.h>

#include <QString>
#include <QVector>

class QFont;
class VXLabel;
class VXLineEdit;
class VXPushbutton;
class VXSLider;

struct tagPButtonExecute {
    const char* text;
    int x;
    int y;
    int width;
};

struct tagPButtonSelectAB {
    const char* title; // null: no caption
    const char* textA;
    const char* textB;
    int x;
    int y;
    int titleWidth;
};

struct tagPButtonSelectMenu {
    int id;
    QString text;
    int x;
    int y;
};

struct tagPSliderH {
    const char* title; // null: no caption
    int x;
    int y;
    int titleWidth;
    float min;
    float max;
    bool plus; // "+" before values above 0
};

namespace subpanelwidgets {
// The skins of the execute and menu buttons and of the two sides of the A/B pair.
QString executeSkin();
QString sideASkin();
QString sideBSkin();
// The value text of a slider: one decimal, "+" in front of positive values when signed.
QString valueText(float value, bool plus);
// A value in slider hundredths: the integer part of v x 100 + 0.5.
int toPosition(float value);
} // namespace subpanelwidgets

class PButtonExecute : public VXCommonWidget {
    Q_OBJECT
public:
    PButtonExecute(QFont* font, QWidget* parent, tagPButtonExecute* record);

    void setSelect(bool selected);
    void setDisable(bool disable);
    void changeSystemLanguage(QString text);
    void updateButtons();
    VXPushbutton* button() const { return mButton; }

signals:
    void signalSelected();

public slots:
    void slotButtonPress();
    void slotButtonRelease(bool isReleaseOutSide);

private:
    QFont* mFont;
    QString mText;
    VXPushbutton* mButton = nullptr;
    bool mPressed = false;
};

class PButtonSelectAB : public VXCommonWidget {
    Q_OBJECT
public:
    PButtonSelectAB(QFont* font, QWidget* parent, tagPButtonSelectAB* record);

    void setSelect(int side);
    void setDisable(bool disable);
    void changeSystemLanguage(QString caption, QString* texts);
    void updateButtons();
    VXPushbutton* button(int side) const { return mSide[side].button; }
    VXLabel* caption() const { return mCaption; }
    int selected() const { return mSelected; }

signals:
    void signalSelected(int id);

public slots:
    void slotButtonPress(int side);
    void slotButtonRelease(bool isReleaseOutSide);

private:
    struct Side {
        QString text;
        VXPushbutton* button = nullptr;
        bool pressed = false;
    };
    QFont* mFont;
    Side mSide[2];
    QString mCaptionText;
    VXLabel* mCaption = nullptr;
    int mSelected = -1;
    int mPressedSide = -1;
};

class PButtonSelectMenu : public VXCommonWidget {
    Q_OBJECT
public:
    PButtonSelectMenu(QFont* font, QWidget* parent, tagPButtonSelectMenu* entries, int count);

    void setSelect(int id);
    void setDisable(int id, bool disable);
    void setHide(int id, bool hide);
    bool isEnable(int id) const;
    void setStatus(int id, QString text);
    void changeSystemLanguage(QString* texts);
    void updateButtons();
    int count() const { return mEntries.size(); }
    VXPushbutton* button(int index) const { return mEntries[index].button; }
    VXLabel* status(int index) const { return mEntries[index].statusLabel; }
    int selected() const { return mSelected; }

signals:
    void signalSelected(int id);

public slots:
    void slotButtonPress(int id);
    void slotButtonRelease(bool isReleaseOutSide);

private:
    struct Entry {
        int id = 0;
        QString text;
        int x = 0;
        int y = 0;
        QString status;
        VXPushbutton* button = nullptr;
        VXLabel* statusLabel = nullptr;
        bool pressed = false;
    };
    QFont* mFont;
    QVector<Entry> mEntries;
    int mSelected = -1;
    int mPressedId = -1;
};

class PSliderH : public VXCommonWidget {
    Q_OBJECT
public:
    PSliderH(QFont* font, QWidget* parent, tagPSliderH* record);

    void setValue(float value);
    void setDisable(bool disable);
    void changeSystemLanguage(QString caption);
    float value() const { return mValue; }
    VXSLider* slider() const { return mSlider; }
    VXLineEdit* valueField() const { return mField; }
    VXLabel* caption() const { return mCaption; }

signals:
    void signalValueChanged(float value, bool last);

public slots:
    void slotValueChanged(int position);
    void slotSliderPressed();
    void slotSliderReleased();
    void slotSliderDrawTip(VXSLider* slider);

private:
    QFont* mFont;
    QString mCaptionText;
    VXLabel* mCaption = nullptr;
    VXSLider* mSlider = nullptr;
    VXLineEdit* mField = nullptr;
    float mValue = 0.0f;
    bool mHeld = false;
    bool mPlus = false;
};
