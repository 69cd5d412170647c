// One row of the AUX list: the source's name and one description line at the left, a 240 x 135 live
// view (programme, clean feed, inputs, colour bar, black, media player) or still thumbnail at the
// right, the input's format warning, and the default, selected and focus looks. The row holds its
// entry by shared handle, so an entry the controller drops stays readable until the row is rebuilt.
#pragma once

#include <vxtoolkit/VXBaseItemWidget.h>
#include <vxtoolkit/VXTextLabelWidget.h>

#include <payload/SceneCommonDefine.h>

#include <QImage>
#include <QVector>

#include <memory>

class GLVideoView;
class QGLWidget;
class QGraphicsScene;
class QGraphicsView;

class VXAuxOptionItemWidget : public VXBaseItemWidget {
    Q_OBJECT
public:
    using Entry = std::shared_ptr<SceneCommonDefine::tagAuxItem>;
    VXAuxOptionItemWidget(QGLWidget* share, Entry entry, QFont* font, QWidget* parent);
    ~VXAuxOptionItemWidget() override;

    // The renderer texture of a live source of that type (input number + 4 for inputs and others).
    static int videoIdOf(int type, int inputNumber);

    int getAuxId() const { return entry ? entry->iAuxID : -1; }
    int getInputId() const { return entry ? entry->iInputID : -1; }
    int getAuxType() const { return entry ? entry->iType : 0; }
    std::wstring getAuxName() const { return entry ? entry->wstrName : std::wstring(); }
    std::wstring getAuxDetail() const { return entry ? entry->wstrDetail : std::wstring(); }
    std::wstring getFilePath() const { return entry ? entry->wstrPath : std::wstring(); }
    std::wstring getThubnailPath() const { return entry ? entry->wstrThumbnailPath : std::wstring(); }
    std::wstring getTitlerPath() const { return entry ? entry->wstrXmlPath : std::wstring(); }
    GLVideoView* getGLVideoView() const { return videoView; }
    bool getIsStill() const;
    VXTextLabelWidget* getTextLabel() const { return textLabel; }
    const QImage& getThumbnail() const { return thumbnail; }

    void setTitlerItem(Entry entry);
    void setAuxName(std::wstring name);
    void setFilePath(std::wstring path);
    void setName();
    void setVideoFormatInfo(QString text);
    void changeSystemLanguage();
    void setItemDefaultStyle();
    void setItemSelectedStyle();
    VXBaseItemWidget* clone() override;
    bool getPopupWidgetState() const;
    bool getModalWidgetState() const;

public slots:
    void slotDeleteAux();
    void slotLostFocus();

private:
    void createItem();
    void doAnimate();
    void doStill();
    void setVideoID();
    void setThumbnail();
    void setTitlerName();
    void showTranslatedName();
    void placeLabels();

    Entry entry;
    QGLWidget* shareWidget = nullptr;
    GLVideoView* videoView = nullptr;
    QGraphicsView* thumbnailView = nullptr;
    QWidget* previewHolder = nullptr;
    VXTextLabelWidget* textLabel = nullptr;
    QVector<QString> formatLines;
    QString defaultThumbnail;
    QImage thumbnail;
    QGraphicsScene* thumbnailScene = nullptr;
    QFont* font = nullptr;
};
