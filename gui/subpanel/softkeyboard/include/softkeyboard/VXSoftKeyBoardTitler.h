// The title bar of the keyboard window: the field's title and the close button.
#pragma once

#include <vxtoolkit/VXButtons.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

class VXSoftKeyBoardTitler : public QWidget {
    Q_OBJECT
public:
    static constexpr int TITLER_WIDTH = 1264;
    static constexpr int TITLER_HEIGHT = 51;
    static constexpr int TITLER_LABEL_WIDTH = 600;
    static constexpr int TITLER_LABEL_HEIGHT = 35;
    static constexpr int CLOSEBTN_WIDTH = 104;
    static constexpr int CLOSEBTN_HEIGHT = 48;
    static constexpr int FIRST_SPACE = 9;
    static constexpr int BETWEEN_SPACE = 539;

    // The close button calls the parent's slotCloseWindowHandlerByCloseBtn() when it has one.
    explicit VXSoftKeyBoardTitler(QWidget* parent = nullptr);
    void SetTitlerName(const QString& name);
    QLabel* titleLabel() const { return m_label; }
    VXPushbutton* closeButton() const { return m_close; }

private slots:
    void onCloseClicked();

private:
    QLabel* m_label = nullptr;
    VXPushbutton* m_close = nullptr;
    QHBoxLayout* m_layout = nullptr;
};
