// The sub panel's main window (1280 x 768). This first form holds the start-up and the closing: it
// creates the main controller, shows the start screen until the main panel starts the sub panel, and
// closes itself on power-off. Its tabs and overlays come with the sub panel window.
#pragma once

#include <QWidget>

class QLabel;
class SubMainController;
class SoftKeyBoardWindow;

class SubMainWindow : public QWidget {
    Q_OBJECT
public:
    explicit SubMainWindow(QWidget* parent = nullptr);
    ~SubMainWindow() override;

    SubMainController* mainController() const { return mMainController; }
    bool startScreenShown() const;
    // Shows the soft keyboard window, reaching the input-method server the first time.
    void showSoftKeyBoardWindow();

public slots:
    void slotInitSuccess();
    void slotStartSub();
    void slotPowerOff();

private:
    SubMainController* mMainController = nullptr;
    SoftKeyBoardWindow* mSoftKeyBoard = nullptr;
    QLabel* mStartScreen = nullptr;
};
