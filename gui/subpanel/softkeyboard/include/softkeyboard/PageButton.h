// The page indicator of the symbol pages: an up arrow, the page label ("1/3") and a down arrow in a
// 94 x 184 column.
#pragma once

#include <softkeyboard/SoftKeyBoardButton.h>

#include <QFont>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

// Groups two arrow keys and a label into one widget that reports through its own signals. Each
// slot forwards one arrow event as the signal of the matching name, so a listener can connect here
// instead of to the arrows. The layout fields are plain text kept beside the widgets; storing one
// changes neither geometry nor label.
class PageButton : public QWidget {
    Q_OBJECT
public:
    explicit PageButton(QWidget* parent = nullptr);

    void setLabelText(const QString& text);
    // Gives an empty string while there is no label, so a caller can't tell that case from a label
    // with empty text.
    QString labelText() const { return m_label ? m_label->text() : QString(); }
    void setUpButtonState(_enumButtonState state);
    void setDownButtonState(_enumButtonState state);
    SoftKeyBoardButton* upButton() const { return m_up; }
    SoftKeyBoardButton* downButton() const { return m_down; }

    // The same nine fields as in SoftKeyBoardButton, but declared separately: the two classes
    // share no base that holds them, so a new field has to be added to both.
    SKB_TEXT_PROPERTY(getKey, setKey, m_key)
    SKB_TEXT_PROPERTY(getType, setType, m_type)
    SKB_TEXT_PROPERTY(getTextShow, setTextShow, m_textShow)
    SKB_TEXT_PROPERTY(getValue, setValue, m_value)
    SKB_TEXT_PROPERTY(getPixelWidth, setPixelWidth, m_pixelWidth)
    SKB_TEXT_PROPERTY(getPixelHeight, setPixelHeight, m_pixelHeight)
    SKB_TEXT_PROPERTY(getXCoordinate, setXCoordinate, m_x)
    SKB_TEXT_PROPERTY(getYCoordinate, setYCoordinate, m_y)
    SKB_TEXT_PROPERTY(getFontSize, setFontSize, m_fontSize)

signals:
    void signalUpPressed();
    void signalUpReleased();
    void signalDownPressed();
    void signalUpClicked();
    void signalDownClicked();
    void signalDownReleased();

public slots:
    void slotUpPressed() { emit signalUpPressed(); }
    void slotUpReleased() { emit signalUpReleased(); }
    void slotDownPressed() { emit signalDownPressed(); }
    void slotUpClicked() { emit signalUpClicked(); }
    void slotDownClicked() { emit signalDownClicked(); }
    void slotDownReleased() { emit signalDownReleased(); }

private:
    QVBoxLayout* m_layout = nullptr;
    SoftKeyBoardButton* m_up = nullptr;
    SoftKeyBoardButton* m_down = nullptr;
    QLabel* m_label = nullptr;
    QString m_fontFamily = QStringLiteral("KDT");
    QFont m_font;
};
