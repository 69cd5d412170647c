// The titler's modal template picker: preset templates of the current language and the user's own
// templates as thumbnail tiles in touch-scrolled grids of four columns. A tap selects a tile and stores
// it as the last template of its kind; Select hands the template to the titler window; the user tab
// can also delete one. The user list follows templates saved, imported, renamed or deleted elsewhere.
#pragma once

#include <titler/TemplatePickerController.h>

#include <payload/MessageDefine.h>
#include <payload/SystemSetupDef.h>
#include <titlemodel/Archive.h>
#include <vxtoolkit/VXButtons.h>

#include <QDialog>
#include <QPixmap>
#include <QPointF>
#include <QPushButton>
#include <QRect>
#include <QScrollArea>
#include <QSize>
#include <QVector>

class ArchiveItem;
class QGridLayout;
class QLabel;
class TitlerTabWidget;

Q_DECLARE_METATYPE(Archive*)

class TemplateItem : public VidodEventButton {
    Q_OBJECT
public:
    static constexpr int WIDGET_WIDTH = 248;
    static constexpr int WIDGET_HEIGHT = 143;

    TemplateItem(int index, QWidget* parent = nullptr);
    void setImage(QString path);
    // The template's name, drawn over the foot of the picture in the panel font (a preset's picture
    // alone does not tell one preset from another).
    void setName(const QString& name);
    QLabel* nameLabel() const { return mNameLabel; }
    void setNormalStyle();
    void setSelectedStyle();
    int index() const { return mIndex; }
    void setIndex(int index) { mIndex = index; }
    bool isUser() const { return mUser; }
    void setUser(bool user) { mUser = user; }
    bool isSelectedLook() const { return mSelectedLook; }

public slots:
    void clickTriggered();

signals:
    void itemSelected(int index, TemplateItem* item);

private:
    int mIndex;
    QLabel* mNameLabel = nullptr;
    bool mUser = false;
    bool mSelectedLook = false;
};

class TemplateScrollArea : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int VIDOD_TIMER_TIME = 33;

    explicit TemplateScrollArea(QWidget* parent = nullptr);
    virtual bool onVidodEvent(QObject* watched, QTouchEvent* event);
    bool isGliding() const { return mGliding; }
    bool timerRunning() const { return mTimer != 0; }

signals:
    void itemPressed(QPushButton* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QPointF pointIn(const QTouchEvent::TouchPoint& point) const;
    void setEndPoint(const QPointF& point);
    void stopScrolling();
    void trackTap(QObject* watched, QTouchEvent* event);

    QPointF mStart;
    QPointF mEnd;
    int mTouchId = -1;
    bool mJustBegan = false;
    QPushButton* mTapButton = nullptr;
    QPoint mTapBegin;
    bool mMoved = false;
    int mTimer = 0;
    bool mGliding = false;
    int mDragValue = 0;
};

class TemplatePicker : public QDialog {
    Q_OBJECT
public:
    static const QSize SCREEN_SIZE;
    static const QSize TAB_AREA_SIZE;
    static const QSize SCROLL_AREA_SIZE;
    static constexpr int MAX_COLUMN = 4;
    static const QRect LINE_RECT;
    static const QRect BTMLINE_RECT;

    explicit TemplatePicker(QWidget* parent = nullptr);
    ~TemplatePicker() override;

    // Called by the titler window by name: invokable. The model code (1 is the Chinese model).
    Q_INVOKABLE void setModuleInfo(int model);
    Q_INVOKABLE void reloadTemplates(SystemSetupDef::emSystemLanguageType language);
    Q_INVOKABLE bool isSelectedItem() const { return mSelectedThroughSelect; }
    Q_INVOKABLE void setSelectedItem(bool selected) { mSelectedThroughSelect = selected; }
    Q_INVOKABLE void showUserTemplateTab();
    Q_INVOKABLE void showDialogMaskWidget(bool on);
    Q_INVOKABLE void showMessageMaskWidget(bool on);
    Q_INVOKABLE void translateText();
    Q_INVOKABLE void setSystemLanFont(QFont font);

    // The user template's name as shown: its archive name up to the first "/".
    static QString displayName(const Archive* archive);
    // The name broken into lines that fit width pixels in the font.
    static QString wrapName(const QString& name, const QFontMetrics& metrics, int width);

    // Read-outs for the window and tests.
    const QVector<Archive*>& presets() const { return mPresets; }
    const QVector<Archive*>& users() const { return mUsers; }
    const QVector<TemplateItem*>& presetTiles() const { return mPresetTiles; }
    const QVector<TemplateItem*>& userTiles() const { return mUserTiles; }
    TemplateItem* selectedPreset() const { return mSelectedPreset; }
    TemplateItem* selectedUser() const { return mSelectedUser; }
    TemplateScrollArea* presetArea() const { return mPresetArea; }
    TemplateScrollArea* userArea() const { return mUserArea; }
    QGridLayout* presetGrid() const { return mPresetGrid; }
    QGridLayout* userGrid() const { return mUserGrid; }
    TitlerTabWidget* tabs() const { return mTabs; }
    VXPushbutton* presetSelectButton() const { return mSelectPreset; }
    VXPushbutton* userSelectButton() const { return mSelectUser; }
    VXPushbutton* deleteButton() const { return mDelete; }
    VXPushbutton* closeButton() const { return mClose; }
    QLabel* nameLabel() const { return mName; }
    QLabel* fileNameCaption() const { return mCaption; }

public slots:
    void reloadTemplates2();
    void slotSaveAsTemplate(QString qName);
    void slotImportNewUserTemplate(QString qName);
    void slotRenameUserTemplate(QString qOldName, QString qNewName, QString qNewPath);
    void slotDeleteUserTemplate(QString qName);
    void itemSelected(QPushButton* button);
    void triggerSelected(int id, TemplateItem* view);
    void selectClicked();
    void selectClicked2();
    void deleteClicked2();
    void setBottomOnSliderAtOnce(int min, int max);
    void slotDeleteCloseMessage(MessageDefine::tagCloseParam param);

signals:
    void selectedTemplate(Archive* archive);
    void signalCloseSoftwareKeyBoardForFileManager();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    VXPushbutton* makeButton(QWidget* parent);
    TemplateScrollArea* makeArea(QWidget* page, QGridLayout*& grid);
    void clearGrid(QVector<TemplateItem*>& tiles, QVector<Archive*>& list);
    void fillGrid(bool user);
    TemplateItem* createOneItem(Archive* archive, int index, bool user);
    void addNewTemplateToLast(Archive* archive);
    void overrideTemplate(int index);
    void reDrawPropertyArea();
    void updateDetail(Archive* archive);
    int findUser(const QString& name) const;
    QWidget* mask(QWidget*& slot);

    QVector<Archive*> mPresets;
    QVector<Archive*> mUsers;
    QVector<TemplateItem*> mPresetTiles;
    QVector<TemplateItem*> mUserTiles;
    TemplateItem* mSelectedPreset = nullptr;
    TemplateItem* mSelectedUser = nullptr;
    bool mModel = false;
    int mLoadedLanguage = 0;
    bool mLoadedModel = false;
    bool mSelectedThroughSelect = false;
    bool mDeleteAsked = false;
    Archive mBlank;
    TemplatePickerController mPresetController;
    UserTemplatePickerController mUserController;

    TitlerTabWidget* mTabs = nullptr;
    TemplateScrollArea* mPresetArea = nullptr;
    TemplateScrollArea* mUserArea = nullptr;
    QGridLayout* mPresetGrid = nullptr;
    QGridLayout* mUserGrid = nullptr;
    QLabel* mTitle = nullptr;
    QLabel* mCaption = nullptr;
    QLabel* mName = nullptr;
    ArchiveItem* mDetail = nullptr;
    VXPushbutton* mSelectPreset = nullptr;
    VXPushbutton* mSelectUser = nullptr;
    VXPushbutton* mDelete = nullptr;
    VXPushbutton* mClose = nullptr;
    QWidget* mDialogMask = nullptr;
    QWidget* mMessageMask = nullptr;
    QPixmap mFrame;
};
