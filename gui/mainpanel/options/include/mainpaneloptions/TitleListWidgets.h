// The rows, list and menu of the title layer panes: one row per title with its name, a second line
// (the title's text, or its input's signal state) and on the right its 240 x 135 thumbnail or, for a
// live input, the input's live picture; the list that keeps a new row in view and can ignore the
// wheel; the menu with "Add Source", "Add Still Picture", "Create New", "Edit" and "Delete".
#pragma once

#include <mainpaneloptions/PanelPainting.h>
#include <mainpaneloptions/TitleDef.h>

#include <payload/SceneCommonDefine.h>

#include <vxtoolkit/VXBaseItemWidget.h>
#include <vxtoolkit/VXMenu.h>
#include <vxtoolkit/VXScrollViewerWidget.h>
#include <vxtoolkit/VXTextLabelWidget.h>

#include <QAction>
#include <QList>
#include <QVector>

#include <memory>

class GLVideoView;
class QGLWidget;
class QGraphicsScene;
class QGraphicsView;

class TitleAction : public QAction {
    Q_OBJECT
public:
    TitleAction(const QString& text, QObject* parent);

    void setTitleType(Title::TITLE_ACTION_TYPE type) { titleType = type; }
    int getTitleType() const { return titleType; }

private:
    int titleType = 0;
};

class TitleMenu : public VXMenu {
    Q_OBJECT
public:
    explicit TitleMenu(QWidget* parent);
    ~TitleMenu() override;

    // The entry of that type (0 to 4), or null.
    TitleAction* action(int type) const { return entries.value(type); }

private:
    QList<TitleAction*> entries;
};

class TitleBaseItemWidget : public VXBaseItemWidget {
    Q_OBJECT
public:
    using Record = std::shared_ptr<SceneCommonDefine::tagTitleItem>;

    // The row keeps a shared handle to the controller's record, so that a list refresh that drops the
    // record from the controller while the row still shows it frees nothing the row reads.
    TitleBaseItemWidget(QGLWidget* shareWidget, Record item, QFont* font, QWidget* parent);
    ~TitleBaseItemWidget() override;

    int getTitleItemID() const { return titleID; }
    QString getTitleName() const { return name; }
    SceneCommonDefine::tagTitleItem* getTitleItemData() const { return data.get(); }
    GLVideoView* getVideoView() const { return liveView; }
    int getInputID() const { return data ? data->iPortNum : -1; }
    int getTitleType() const { return data ? data->iType : 0; }
    bool getIsStill() const { return !data || !data->bIsInput; }
    bool checkFileIsExit() const { return !picturePath.isEmpty(); }
    bool isOn() const { return onFlag; }
    const QVector<QString>& getDescription() const { return description; }

    void setTitleData(Record item);
    void setInputName(const std::wstring& newName);
    void setVideoFormatInfo(const QString& text);
    void setItemDefaultStyle();
    void setItemSelectedStyle();
    void changeSystemLanguage();
    bool getPopupWidgetState() const;
    bool getModalWidgetState() const;
    VXBaseItemWidget* clone() override;

    VXTextLabelWidget* getTextArea() const { return textArea; }
    QWidget* getRightContainer() const { return rightContainer; }
    QGraphicsView* getThumbnailView() const { return thumbnailView; }

public slots:
    void slotTurnTitleOff();
    void slotTurnTitleOn();
    void slotDeleteTitle();
    void slotLostFocus();

private:
    void getItemDate(const Record& item);
    void initializeBaseItem();
    void setName();
    void createRightChild();
    void setThumbnail();

    VXTextLabelWidget* textArea = nullptr;
    QGraphicsView* thumbnailView = nullptr;
    QWidget* rightContainer = nullptr;
    int titleID = -1;
    QString picturePath;
    QString name;
    QVector<QString> description;
    bool onFlag = true;
    QGraphicsScene* scene = nullptr;
    Record data;
    QGLWidget* shareWidget = nullptr;
    GLVideoView* liveView = nullptr;
    QFont* font = nullptr;
};

class TitleScrollViewWidget : public VXScrollViewerWidget, public PanelPainting {
    Q_OBJECT
public:
    explicit TitleScrollViewWidget(QWidget* parent);
    ~TitleScrollViewWidget() override;

    void setDisableOpertaion(bool disable) { disableFlag = disable; }
    bool getDisableOpertaion() const { return disableFlag; }
    void scrollbarValueChanged(TitleBaseItemWidget* item, int itemHeight);
    void paintBaseImage() { paintPanelAt(size()); }

signals:
    void signalWheelStart();

protected:
    void wheelEvent(QWheelEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    bool disableFlag = false;
};
