// The about window of the setup menu: Information (the version view with its detail list), Update (the
// software update page), License and Open Source (the installation's licence documents, scrolled by
// touch). With the marker file "isSubPrintLog" in the data root at construction it also offers the
// back-end's log lines in a browser (Start, Clean, Save). GUI thread only.
#pragma once

#include <vxtoolkit/VXDialogs.h>
#include <vxtoolkit/VXWidgets.h>

#include <ILogSender.h>

#include <QPoint>
#include <QString>

#include <memory>
#include <string>

class ISysVersionController;
class QLabel;
class QScrollArea;
class QScrollBar;
class QTextBrowser;
class SysVersionUpdate;
class VXPushbutton;
class VXScrollBar;
class VXVidodWidget;

// The touch scrolling shared by the licence text and the detail list: the reference point chases the
// finger by half the distance per 33 ms tick; after the finger lifts it coasts, the remaining distance
// shrinking by a thirtieth per tick, until 5 pixels or less remain.
class VersionFlick {
public:
    void begin(QPoint p);
    // Whether the tick timer should run after the move.
    bool update(QPoint p);
    // Whether the timer should keep running after the lift.
    bool end(QPoint p);
    // One tick: moves the bar; false when the timer is to stop.
    bool tick(QScrollBar* bar);
    bool autoFlick() const { return mAuto; }
    void setAutoFlick(bool on) { mAuto = on; }
    bool touching() const { return mTouching; }
    int distance() const { return mEnd.y() - mStart.y(); }

private:
    QPoint mStart{-1, -1};
    QPoint mEnd{-1, -1};
    bool mTouching = false;
    bool mAuto = false;
};

class SubVersionLicenseView : public VXCommonWidget {
    Q_OBJECT
public:
    SubVersionLicenseView(QFont* font, QWidget* parent);
    void setFile(const QString& path);
    void stopFlick();
    void setVersionController(ISysVersionController*) {}
    Q_INVOKABLE void changeSystemLanguage() {}
    void setAutoFlick(bool on);
    bool isAutoFilck() const { return mFlick.autoFlick(); }
    bool flickRunning() const { return mTimer != 0; }
    QTextBrowser* browser() const { return mBrowser; }
    QScrollBar* scrollBar() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // A finger (or the pointer) put down, drawn and lifted on the text, at screen positions.
    void beginDrag(QPoint at);
    void moveDrag(QPoint at);
    void endDrag(QPoint at);

    VersionFlick mFlick;
    int mTimer = 0;
    VXScrollBar* mBar = nullptr;
    QTextBrowser* mBrowser = nullptr;
};

class SysVersionSubView : public VXDialog {
    Q_OBJECT
public:
    static constexpr int kRows = 27;
    SysVersionSubView(QFont* font, QWidget* parent);
    void setVersionController(ISysVersionController* controller);
    void changeSystemLanguage();
    void ScrollToTop();
    static QString toFormatNum(const std::wstring& text);
    QString value(int row) const;
    QScrollBar* scrollBar() const;
    bool flickRunning() const { return mTimer != 0; }

public slots:
    void slotloadVersionController();
    void slotUpdateGUI(QString text);
    void slotClosePress();
    void slotCloseRelease(bool isRealseOutSide);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void stopFlick();
    QFont* mFont = nullptr;
    ISysVersionController* mController = nullptr;
    QLabel* mTitle = nullptr;
    VXPushbutton* mClose = nullptr;
    QScrollArea* mArea = nullptr;
    QWidget* mContent = nullptr;
    QLabel* mCaptions[kRows] = {};
    QLabel* mValues[kRows] = {};
    QString mGUIText;
    VersionFlick mFlick;
    int mTimer = 0;
};

class SysVersionTopView : public VXCommonWidget {
    Q_OBJECT
public:
    SysVersionTopView(QFont* font, QWidget* parent);
    void setVersionController(ISysVersionController* controller);
    void changeSystemLanguage();
    SysVersionSubView* detail() const { return mDetail; }
    QString shown(int row) const; // 0 version, 1 serial, 2 model, 3 device id

public slots:
    void slotloadVersionController();
    void slotShowDetailVersion(bool bIsReleasedOutside);
    void slotDetailVersionPress();

private:
    QFont* mFont = nullptr;
    ISysVersionController* mController = nullptr;
    QLabel* mCaptions[4] = {};
    QLabel* mValues[4] = {};
    SysVersionSubView* mDetail = nullptr;
    VXPushbutton* mButton = nullptr;
};

class SubVersionWindow : public VXCommonWidget, public ILogSenderNotify {
    Q_OBJECT
public:
    enum Page { Information, Update, License, OpenSource, PageCount };
    enum LogButton { Start, Clean, Save, LogButtonCount };
    SubVersionWindow(QFont* font, QWidget* parent);
    ~SubVersionWindow() override;

    void setSysVersionController(ISysVersionController* controller);
    Q_INVOKABLE void iniData();
    void setFont(QFont* font);
    void setTabButton(VXPushbutton* button) { mTabButton = button; }
    Q_INVOKABLE void changeSystemLanguage();

    SysVersionTopView* versionView() const { return mVersion; }
    SysVersionUpdate* updateView() const { return mUpdate; }
    SubVersionLicenseView* licenseView() const { return mLicense; }
    VXPushbutton* menuButton(Page page) const { return mMenu[page]; }
    // The document the licence pages read, under the installation prefix.
    static QString documentPath(Page page);

    void getClientID(int) override {}
    void sendLogMessage(MessageDefine::_tagLogMessage message) override;
    // Whether the marker file lay in the data root when the window was made.
    bool debugLogMode() const { return mDebugLog; }
    // Null outside debug-log mode.
    VXPushbutton* logButton(LogButton button) const { return mLogButtons[button]; }
    // Null until the first Start press.
    QTextBrowser* logBrowser() const { return mLogBrowser; }
    // Writes text to path as UTF-8, replacing the file only once all of it is written; on failure the
    // reason, else an empty string.
    static QString writeLogFile(const QString& path, const QString& text);

public slots:
    void slotPressReturnButton();
    void slotReleaseReturnButton(bool bIsReleasedOutside);
    void slotPressMenuButton(int page);
    void slotReleaseMenuButton(int page, bool bIsReleasedOutside);
    void slotShowTopVersion();
    void slotPressStartButton();
    void slotReleaseStartButton();
    void slotPressCleanButton();
    void slotReleaseCleanButton();
    void slotPressSaveButton();
    void slotReleaseSaveButton();

signals:
    void signalSubVersionReturn();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont* mFont = nullptr;
    ISysVersionController* mController = nullptr;
    VXVidodWidget* mHeader = nullptr;
    VXPushbutton* mReturn = nullptr;
    QLabel* mTitle = nullptr;
    VXPushbutton* mMenu[PageCount] = {};
    QLabel* mMenuLabels[PageCount] = {};
    int mSelected = Information;
    QWidget* mRight = nullptr;
    SysVersionTopView* mVersion = nullptr;
    SysVersionUpdate* mUpdate = nullptr;
    SubVersionLicenseView* mLicense = nullptr;
    VXPushbutton* mTabButton = nullptr;
    void pressLogButton(LogButton button);
    void releaseLogButton(LogButton button);
    void restLogButtons();
    bool mDebugLog = false;
    VXPushbutton* mLogButtons[LogButtonCount] = {};
    int mLogSelected = -1;
    QTextBrowser* mLogBrowser = nullptr;
    std::unique_ptr<ILogSender> mLogSender;
};
