// A page whose view has not been plugged in: the page area's colour with the tab's name in grey. The
// file manager's placeholder carries the go-to-titler button, the one path to the titler until the file
// manager page lands.
#pragma once

#include <subpanelwindow/SubPages.h>

#include <QWidget>

class QLabel;
class VXPushbutton;

class SubPlaceholderPage : public QWidget {
    Q_OBJECT
public:
    SubPlaceholderPage(SubPages::Page page, const char* title, QFont* font, QWidget* parent);
    SubPages::Page pageId() const { return mPage; }

public slots:
    void slotGotoTitler(bool isReleaseOutSide);

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    SubPages::Page mPage;
    QLabel* mLabel = nullptr;
    VXPushbutton* mTitlerButton = nullptr;
};
