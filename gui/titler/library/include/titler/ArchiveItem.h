// One row of the saved-title list: the title's small picture on a chequer on the left and up to four
// lines of its text on the right; in template mode (the template pickers) only the text lines. The
// title belongs to whoever made the item, never to the item.
#pragma once

#include <titler/TitlerDefines.h>

#include <vxtoolkit/VXBaseItemWidget.h>

#include <titlemodel/Archive.h>

#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>

#include <memory>
#include <string>

class QGraphicsPixmapItem;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QVBoxLayout;

class ArchiveItem : public VXBaseItemWidget {
    Q_OBJECT
public:
    enum Mode { LIST_MODE = 0, TEMPLATE_MODE = 1 };

    static constexpr int WIDGET_HEIGHT = 139;
    static constexpr int WIDGET_WIDTH = 505;
    static constexpr int CHILD_HEIGHT = 135;
    static constexpr int LEFT_CHILD_WIDTH = 240;
    static constexpr int RIGHT_CHILD_WIDTH = 254;
    static constexpr int LABEL_HEIGHT = 33;
    static constexpr int DISPLY_TEXT_SIZE = 28;
    static constexpr int DISPLY_TEXT_SIZE_LENTH = 254;
    static constexpr int LEFT_CHILD_LABEL_COUNT = 4;
    static const QPoint LEFT_CHILD_POS;
    static const QPoint RIGHT_CHILD_POS;
    static QString SYSTEM_FONT_FAMILY;

    // A list-mode item made this way shows nothing until initArchiveItemChildWidget runs.
    ArchiveItem(int mode, Archive* title, QWidget* parent = nullptr);
    // A list-mode item with its picture and lines built at once.
    explicit ArchiveItem(Archive* title, QWidget* parent = nullptr);
    ~ArchiveItem() override;

    void initArchiveItemChildWidget();
    void initArchiveItemTextAreaWidget();
    void initTextAreaWidget();
    void setArchiveData(Archive* title) { mArchiveData = title; }
    Archive* getArchiveData() const { return mArchiveData; }
    std::string getArchiveDataPath() const;
    void updateArchiveData(Archive* title);
    void updateContents(QImage picture);
    void updateLeftChild(QImage picture);
    void updateRightChild();
    void setTextArea(QVBoxLayout* layout, QList<TText*> texts);
    void setOneTextArea(QList<TText*> texts);
    void setManyTextArea(QList<TText*> texts, int count);
    void createLabelList(QVBoxLayout* layout);
    void setLabelProperty(QLabel* line);
    void setLabelFont(QLabel* line);
    QLabel* setLabelText(QString text, QLabel* line);
    void clearPreviousPixmapItem(QGraphicsPixmapItem* keep, QGraphicsScene* scene);
    static void setSystemFontFamily(QString family);
    VXBaseItemWidget* clone() override;

    int mode() const { return mMode; }
    QList<QLabel*> labels() const { return mLabels; }
    QGraphicsScene* pictureScene() const { return mPictureScene; }

private:
    QList<QLabel*> mLabels;
    QWidget* mTextArea = nullptr;
    QGraphicsView* mPictureView = nullptr;
    QGraphicsScene* mPictureScene = nullptr;
    Archive* mArchiveData = nullptr;
    int mMode = LIST_MODE;
    // A clone shows a copy of the title that nobody else holds: it goes with the clone.
    std::unique_ptr<Archive> mOwnedCopy;
};
