// The soft keyboard's window as the shell knows it: a top-level widget the main window shows and
// hides. Its keys, pads and text offers come with the soft keyboard.
#pragma once

#include <QWidget>

class SoftKeyBoardWindow : public QWidget {
    Q_OBJECT
public:
    explicit SoftKeyBoardWindow(QWidget* parent = nullptr) : QWidget(parent) {}
};
