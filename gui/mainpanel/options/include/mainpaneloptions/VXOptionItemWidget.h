// One row of the option list: a compact form (the kind's name only, 512 x 48) while nothing of the
// kind is chosen, and a full form (name, description, a 240 x 135 still or live preview and an arrow
// button, 512 x 147) when something is. It draws its own blue (selected) and grey looks, the skip,
// protect or lock and warning icons, and reads the record it is given only inside the call.
#pragma once

#include <mainpaneloptions/OptionNames.h>

#include <mainpanelcontrollers/NextController.h>

#include <vxtoolkit/VXBaseItemWidget.h>
#include <vxtoolkit/VXTextLabelWidget.h>

#include <QImage>
#include <QLabel>
#include <QStringList>

class GLVideoView;
class QGLWidget;
class QGraphicsScene;
class QGraphicsView;

// The option record the items and the pane pass round: the NEXT scene's list items by shared handle.
using OptionRecord = NextOptionItems;

class VXOptionItemWidget : public VXBaseItemWidget {
    Q_OBJECT
public:
    VXOptionItemWidget(QGLWidget* shareWidget, OptionRecord* data, QFont* font,
                       OptionDef::OptionType::OPTIONLIST_TYPE type, QWidget* parent);
    ~VXOptionItemWidget() override;

    void setOptionData(OptionRecord* data);
    void updateThumbnail(std::wstring path, OptionDef::OptionType::OPTIONLIST_TYPE kind);
    void updateWarningInfo(bool show);
    void updateFocusState();
    void setItemSelectedStyle();
    void setItemDefaultStyle();
    void setLButtonPressedStyle();
    void setLButtonReleasedStyle();
    void setLeftChildPressedStyle();
    void setLeftChildReleaseStyle();
    void setRightChildPressedStyle();
    void setRightChildReleaseStyle();
    void setLeftFontOnStyle();
    void setLeftFontOffStyle();

    GLVideoView* getVideoView() const { return videoView; }
    OptionDef::OPTIONBUTTON_TYPE getOptionType() const { return buttonType; }
    bool getIsStill() const { return isStill; }
    QLabel* getTitleNameLabel() const { return nameLabel; }
    VXTextLabelWidget* getTextLabelWidget() const { return textLabel; }
    OptionDef::OptionType::OPTIONLIST_TYPE getListType() const { return listType; }

    // For tests and the pane: the parts of the item, null when its form has none.
    int getVideoID() const { return videoID; }
    QLabel* getLockLabel() const { return lockLabel; }
    QLabel* getSkipLabel() const { return skipLabel; }
    QLabel* getWarningLabel() const { return warningLabel; }
    QGraphicsView* getThumbnailView() const { return thumbnailView; }
    QWidget* getPreviewHolder() const { return previewHolder; }
    VXPushbutton* getLeftButton() const { return leftButton; }
    VXPushbutton* getRightButton() const { return rightButton; }
    const QImage& getThumbnail() const { return thumbnail; }
    std::wstring getThumbnailPath() const { return thumbnailPath; }

    // The AUX video id rule: the renderer texture that shows an AUX source of that type.
    static int auxVideoID(int auxType, int inputNumber);

public slots:
    void slotLostFocus();
    void slotLock(bool locked);

private:
    void createItemName();
    void createItem();
    void createTitleItem(const SceneCommonDefine::tagTitleItem* title);
    void createStillItem(const std::wstring* path);
    void createLogoItem(const SceneCommonDefine::tagLOGOItem* logo);
    void createAuxItem(const SceneCommonDefine::tagAuxItem* aux);
    void createLButton();
    void createHButton();
    void createLSkip();
    void createHSkip();
    void createLProtect();
    void createHProtect();
    void createLLock();
    void createHLock();
    void createWarningLabel();
    void hideWarningLabel();
    void setSkipImage(OptionDef::OPTIONBUTTON_TYPE type);
    void setLockImage(OptionDef::OPTIONBUTTON_TYPE type);
    void setThumbnail(OptionDef::OptionType::OPTIONLIST_TYPE kind);
    void setThumbnailStill(const std::wstring& path, OptionDef::OptionType::OPTIONLIST_TYPE kind);
    void setThumbnailWhenNULL(OptionDef::OptionType::OPTIONLIST_TYPE kind);
    void setThumbnailWhenExist(OptionDef::OptionType::OPTIONLIST_TYPE kind);
    void compose(OptionDef::OptionType::OPTIONLIST_TYPE kind);
    void setVideoView();
    void setVideoID(const SceneCommonDefine::tagAuxItem& aux);
    void swapViews(bool wasStill);
    void updateTitleItem(const SceneCommonDefine::tagTitleItem& title);
    void updateLogoItem(const SceneCommonDefine::tagLOGOItem& logo);
    void updateAuxItem(const SceneCommonDefine::tagAuxItem& aux);
    void setDescriptionEmpty();
    void connectSignalSlot();

    QGLWidget* shareWidget = nullptr;
    OptionDef::OptionType::OPTIONLIST_TYPE listType;
    OptionRecord* optionData = nullptr;
    QStringList itemNames;
    QString name = OptionDef::DEFAULT_NAME;
    bool isStill = true;
    OptionDef::OPTIONBUTTON_TYPE buttonType = OptionDef::OPTIONBUTTON_L;
    std::wstring thumbnailPath;
    QWidget* previewHolder = nullptr;
    QGraphicsView* thumbnailView = nullptr;
    QGraphicsScene* thumbnailScene = nullptr;
    GLVideoView* videoView = nullptr;
    int videoID = -1;
    VXTextLabelWidget* textLabel = nullptr;
    QLabel* nameLabel = nullptr;
    QImage thumbnail;
    QFont* font = nullptr;
    QLabel* lockLabel = nullptr;
    QLabel* skipLabel = nullptr;
    bool hasThumbnailPath = false;
    QLabel* rightPanel = nullptr;
    QLabel* warningLabel = nullptr;
    VXPushbutton* rightButton = nullptr;
    VXPushbutton* leftButton = nullptr;
};
