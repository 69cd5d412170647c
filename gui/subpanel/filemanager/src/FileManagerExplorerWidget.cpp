/*
 * Builds a file browser pane: category buttons with a preview below them on the left, and on the
 * right one file list per category, with a single list shown at a time. requestList() asks
 * ISubExplorerController for a category; the controller's signal leads to slotListArrived(), which
 * fetches the records through listData() and fills the matching list. Row selections come back
 * from the lists to slotThumbnailOK(), which drives the preview picture and the resolution label.
 * mCurrent, set in selectCategory(), decides which list is asked for its thumbnail and whose
 * announcements are accepted. The constructor sends no list request itself; initialize() starts
 * the first load.
 */
#include <subpanelfilemanager/FileManagerExplorerFileListWidget.h>
#include <subpanelfilemanager/FileManagerExplorerWidget.h>

#include <subpanelcommon/ISubDiskController.h>
#include <subpanelcommon/ISubExplorerController.h>

#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXStoredImage.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/IPathManagerEx.h>

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace {
// A function-local static is built on first use, so the hooks can be set from other start-up code
// without depending on the order in which globals are constructed.
std::vector<FileManagerExplorerFileListWidget::DeletedHook>& deletedHooks() {
    static std::vector<FileManagerExplorerFileListWidget::DeletedHook> hooks;
    return hooks;
}
using C = FileManagerDefine::_emINFO_TYPE;
constexpr const char* kModule = "File Manager-Explorer";
constexpr int kThumbWidth = 240;
constexpr int kThumbHeight = 135;
// Four bytes per pixel: 240 * 135 * 4 = 129600. mRaw is allocated once at this size and the movie
// branch of showThumbnail() lays a QImage over it, so the size and that image's dimensions must
// change together.
constexpr int kRawBytes = kThumbWidth * kThumbHeight * 4;
const char* const kButtonSkin =
    "SubButtons:Button_48_Rest_Left:Button_48_Rest_Center:Button_48_Rest_Right:Button_48_Pressed_Left:"
    "Button_48_Pressed_Center:Button_48_Pressed_Right:Button_48_Disabled_Left:Button_48_Disabled_Center:"
    "Button_48_Disabled_Right:Button_48selected_Rest_Left:Button_48selected_Rest_Center:Button_48selected_"
    "Rest_Right:"
    "Button_48selected_Pressed_Left:Button_48selected_Pressed_Center:Button_48selected_Pressed_Right:"
    "Button_48selected_Disabled_Left:Button_48selected_Disabled_Center:Button_48selected_Disabled_Right";

// One row drives a button, its list, its translated caption and its log text. The captions are
// only marked for translation here and go through tr() later, so the context string in the table
// has to stay the class name that tr() looks under.
struct Category {
    C type;
    const char* text;
    int y; // in the column; -1: the hidden Font button
    const char* tap;
};
// In the order the buttons and lists are made.
const Category kCategories[] = {
    {FileManagerDefine::INFO_TYPE_TITLE, QT_TRANSLATE_NOOP("FileManagerExplorerWidget", "Still"), 8,
     "Tap Title Button"},
    {FileManagerDefine::INFO_TYPE_MOVIE, QT_TRANSLATE_NOOP("FileManagerExplorerWidget", "Movie"), 66,
     "Tap Movie Button"},
    {FileManagerDefine::INFO_TYPE_LOGO, QT_TRANSLATE_NOOP("FileManagerExplorerWidget", "Logo"), 124,
     "Tap Logo Button"},
    {FileManagerDefine::INFO_TYPE_RECORDING, QT_TRANSLATE_NOOP("FileManagerExplorerWidget", "Recording"), 182,
     "Tap Recording Button"},
    {FileManagerDefine::INFO_TYPE_STREAMING, QT_TRANSLATE_NOOP("FileManagerExplorerWidget", "Streaming"), 240,
     "Tap Streaming Button"},
    {FileManagerDefine::INFO_TYPE_PROJECT, QT_TRANSLATE_NOOP("FileManagerExplorerWidget", "Project"), 298,
     "Tap Project Button"},
    {FileManagerDefine::INFO_TYPE_FONT, QT_TRANSLATE_NOOP("FileManagerExplorerWidget", "Font"), -1, ""},
    {FileManagerDefine::INFO_TYPE_TITLER_TEMPLATE,
     QT_TRANSLATE_NOOP("FileManagerExplorerWidget", "Titler Template"), 356, "Tap Titler Template Button"},
};
// The lists the view's state relays reach (the movie and font lists are not among them).
const C kStateLists[] = {
    FileManagerDefine::INFO_TYPE_TITLE,     FileManagerDefine::INFO_TYPE_LOGO,
    FileManagerDefine::INFO_TYPE_RECORDING, FileManagerDefine::INFO_TYPE_STREAMING,
    FileManagerDefine::INFO_TYPE_PROJECT,   FileManagerDefine::INFO_TYPE_TITLER_TEMPLATE};
} // namespace

// Replaces the whole set instead of adding to it. The constructor hands the hooks to its lists as
// it creates them, so a widget that already exists does not pick up a later change; call this
// before constructing the widget.
void FileManagerExplorerWidget::setDeletedHooks(
    std::vector<FileManagerExplorerFileListWidget::DeletedHook> hooks) {
    deletedHooks() = std::move(hooks);
}

FileManagerExplorerWidget::FileManagerExplorerWidget(QFont* font, QWidget* parent)
    : QWidget(parent), mFont(font), mRaw(kRawBytes, 0) {
    // The child geometries and the frame drawn in paintEvent() are fixed numbers that fit this
    // size. The column covers x 11 to 266 and the list area x 270 to 1227, both ending at y 616
    // (24 + 592 and 23 + 593), so moving one means moving the others.
    setFixedSize(1230, 626);
    QFont buttonFont = mFont ? *mFont : QFont();
    buttonFont.setPixelSize(24);

    mColumn = new QWidget(this);
    mColumn->setGeometry(11, 24, 255, 592);
    mColumn->setStyleSheet(QStringLiteral(".QWidget {border: 0px solid black;background:rgb(51,51,51);}"));
    for (const Category& c : kCategories) {
        auto* b = new VXPushbutton(QString::fromLatin1(kButtonSkin), mColumn);
        b->setText(tr(c.text));
        b->setFont(buttonFont);
        b->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        b->setFocusPolicy(Qt::NoFocus);
        // The Font button is never connected or shown, yet it still goes into mButtons.
        // selectCategory() and changeSystemLanguage() can then run over the whole map without
        // testing for a missing entry.
        if (c.y < 0) {
            b->setGeometry(5, 356, 0, 0);
            b->hide();
        } else {
            b->setGeometry(5, c.y, 244, 48);
            const C type = c.type;
            // The category is captured by value, and passing this as the context object ends the
            // connection when the widget is destroyed.
            connect(b, &VXPushbutton::pressed, this, [this, type] { slotCategoryPressed(type); });
            connect(b, &VXPushbutton::signalReleased, this,
                    [this, type](bool outside, int) { slotCategoryReleased(type, outside); });
        }
        mButtons.insert(c.type, b);
    }
    mScene = new QGraphicsScene(this);
    mThumbnail = new QGraphicsView(mScene, mColumn);
    mThumbnail->setObjectName(QStringLiteral("graphicsView"));
    // The lowest button ends at 356 + 48 = 404, so the preview starts below it at 422 and ends at
    // 557; the resolution label follows at 564 and ends at 591, just inside the column's height of
    // 592.
    mThumbnail->setGeometry(6, 422, kThumbWidth, kThumbHeight);
    mThumbnail->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mThumbnail->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mThumbnail->setStyleSheet(QStringLiteral("border: 0px;background:url(:/Thumbnail_checker);"));
    mThumbnail->hide();
    QFont labelFont = buttonFont;
    labelFont.setPixelSize(20);
    mResolution = new QLabel(mColumn);
    mResolution->setObjectName(QStringLiteral("resolution"));
    mResolution->move(6, 564);
    mResolution->setFixedSize(242, 27);
    mResolution->setAlignment(Qt::AlignBottom | Qt::AlignLeft);
    mResolution->setIndent(4);
    mResolution->setContentsMargins(-3, 0, 0, 0);
    mResolution->setFont(labelFont);
    mResolution->setStyleSheet(QStringLiteral("QLabel{color: rgb(220, 220, 220);}"));

    mListArea = new QWidget(this);
    mListArea->setGeometry(270, 23, 957, 593);
    mListArea->setStyleSheet(QStringLiteral(".QWidget {border: 0px;background:rgb(51,51,51);}"));
    for (const Category& c : kCategories) {
        auto* l = new FileManagerExplorerFileListWidget(mFont, mListArea);
        // The view type is set before the list can receive any data, and slotListArrived() sets it
        // again before each fill.
        l->setCurrView(c.type);
        for (const auto& hook : deletedHooks())
            l->addDeletedHook(hook);
        l->hide();
        if (c.type != FileManagerDefine::INFO_TYPE_FONT)
            connect(l, &FileManagerExplorerFileListWidget::signalRowSelect, this,
                    &FileManagerExplorerWidget::slotThumbnailOK);
        mLists.insert(c.type, l);
    }
    // Needs both maps filled, since it restyles the buttons and dereferences the list of the
    // chosen category. It does not change which list is visible, hence the separate show() after
    // it; the lists were hidden as they were made.
    selectCategory(FileManagerDefine::INFO_TYPE_TITLE);
    mLists[FileManagerDefine::INFO_TYPE_TITLE]->show();

    if (ISubExplorerController* e = ISubExplorerController::getInstance()) {
        using E = ISubExplorerController;
        // These signals share one signature, so a table of member pointers can connect them in a
        // loop. Fonts have no entry: a font request brings no call to slotListArrived(), which is
        // why the template chain ends there.
        const std::pair<void (E::*)(), C> replies[] = {
            {&E::signalsGetTitleResourceOK, FileManagerDefine::INFO_TYPE_TITLE},
            {&E::signalsGetMovieResourceOK, FileManagerDefine::INFO_TYPE_MOVIE},
            {&E::signalsGetLogoResourceOK, FileManagerDefine::INFO_TYPE_LOGO},
            {&E::signalsGetRecodingResourceOK, FileManagerDefine::INFO_TYPE_RECORDING},
            {&E::signalsGetStreamingResourceOK, FileManagerDefine::INFO_TYPE_STREAMING},
            {&E::signalsGetProjectResourceOK, FileManagerDefine::INFO_TYPE_PROJECT},
            {&E::signalsGetTitlerTemplateResourceOK, FileManagerDefine::INFO_TYPE_TITLER_TEMPLATE},
        };
        for (const auto& r : replies) {
            const C type = r.second;
            connect(e, r.first, this, [this, type] { slotListArrived(type); });
        }
        connect(e, &E::signalUpdateDateTimeData, this, &FileManagerExplorerWidget::slotUpdateDateTimeData);
    }
    if (ISubDiskController* d = ISubDiskController::getInstance())
        connect(d, &ISubDiskController::signalsGetLocalDiskRemainInfoOK, this,
                &FileManagerExplorerWidget::slotGetLocalRemainResourceOK);
    using L = FileManagerExplorerFileListWidget;
    // The widget's own signals are passed straight on to the list concerned, so whoever emits them
    // needs no access to the lists. Recording and streaming starts use the same slot on two
    // different lists.
    connect(this, &FileManagerExplorerWidget::signalRecordingIsStart,
            mLists[FileManagerDefine::INFO_TYPE_RECORDING], &L::slotRecordingOrStreamingIsStart);
    connect(this, &FileManagerExplorerWidget::signalStreamingRecIsStart,
            mLists[FileManagerDefine::INFO_TYPE_STREAMING], &L::slotRecordingOrStreamingIsStart);
    connect(this, &FileManagerExplorerWidget::signalStartVODRecordNotify,
            mLists[FileManagerDefine::INFO_TYPE_STREAMING], &L::slotStreamingIsStart);
}

// Deleting a child widget also takes it out of its parent, so mListArea does not delete the lists
// a second time. qDeleteAll() leaves the pointers in the map, and clear() drops them before
// anything can reach them. Buttons, scene and view are left to their Qt parents.
FileManagerExplorerWidget::~FileManagerExplorerWidget() {
    LOG_EVENT(6, "[~FileManagerExplorerWidget]", 200, "%s", "begin Destr.");
    // The lists go before the scene and buttons they may still announce rows to.
    qDeleteAll(mLists);
    mLists.clear();
    LOG_EVENT(6, "[~FileManagerExplorerWidget]", 200, "%s", "end Destr.");
}

// Sends the request and returns nothing; the answer is picked up in slotListArrived() when the
// controller signals it. Without a controller, or for a category outside the switch, nothing
// happens.
void FileManagerExplorerWidget::requestList(C category) {
    ISubExplorerController* e = ISubExplorerController::getInstance();
    if (!e)
        return;
    switch (category) {
    case FileManagerDefine::INFO_TYPE_LOGO:
        e->getLogoResource();
        break;
    case FileManagerDefine::INFO_TYPE_TITLE:
        e->getTitleResource();
        break;
    case FileManagerDefine::INFO_TYPE_RECORDING:
        e->getRecodingResource();
        break;
    case FileManagerDefine::INFO_TYPE_STREAMING:
        e->getStreamingResource();
        break;
    case FileManagerDefine::INFO_TYPE_PROJECT:
        e->getProjectResource();
        break;
    case FileManagerDefine::INFO_TYPE_FONT:
        e->getFontResource();
        break;
    case FileManagerDefine::INFO_TYPE_MOVIE:
        e->getMovieResource();
        break;
    case FileManagerDefine::INFO_TYPE_TITLER_TEMPLATE:
        e->getTitlerTemplateResource();
        break;
    default:
        break;
    }
}

// Counterpart of requestList(), to be called once the reply has been signalled. The pointer is
// passed on as the controller gives it, without a copy. Fonts fall into the default branch and
// give null, which the caller treats like an empty list.
FileManagerDefine::_tagFileParam* FileManagerExplorerWidget::listData(C category) {
    ISubExplorerController* e = ISubExplorerController::getInstance();
    if (!e)
        return nullptr;
    switch (category) {
    case FileManagerDefine::INFO_TYPE_LOGO:
        return e->getLogoData();
    case FileManagerDefine::INFO_TYPE_TITLE:
        return e->getTitleData();
    case FileManagerDefine::INFO_TYPE_RECORDING:
        return e->getRecodingData();
    case FileManagerDefine::INFO_TYPE_STREAMING:
        return e->getStreamingData();
    case FileManagerDefine::INFO_TYPE_PROJECT:
        return e->getProjectData();
    case FileManagerDefine::INFO_TYPE_MOVIE:
        return e->getMovieData();
    case FileManagerDefine::INFO_TYPE_TITLER_TEMPLATE:
        return e->getTitlerTemplateData();
    default:
        return nullptr;
    }
}

// Starts both load chains that slotListArrived() continues, and asks for the free disk space. The
// flag is raised before the first request because a reply that finds it down fills its list but
// requests nothing further.
void FileManagerExplorerWidget::initialize() {
    mInitialLoad = true;
    requestList(FileManagerDefine::INFO_TYPE_TITLER_TEMPLATE);
    requestList(FileManagerDefine::INFO_TYPE_PROJECT);
    if (ISubDiskController* d = ISubDiskController::getInstance())
        d->getLocalDiskRemainInfo();
}

// Fills one list, refreshes the preview and, during the first load, requests the next category.
// Chaining the requests means each one in a chain goes out only after the previous reply has been
// handled.
void FileManagerExplorerWidget::slotListArrived(C category) {
    if (!ISubExplorerController::getInstance())
        return;
    FileManagerDefine::_tagFileParam* data = listData(category);
    FileManagerExplorerFileListWidget* l = mLists.value(category);
    l->setCurrView(category);
    // Both the announced count and the vector are checked, so a positive count with no records
    // behind it is handled as an empty list.
    if (data && data->num > 0 && !data->fileList.empty()) {
        l->setFileSource(data);
    } else {
        l->clearTableData();
        clearThumbnailInfo();
    }
    // This asks the list of mCurrent, which need not be the one that just arrived. An empty reply
    // for a background category has cleared the shared preview above, so the visible list has to
    // be asked again.
    getThumbnailPath();
    if (!mInitialLoad)
        return;
    // Two chains: templates then fonts; projects, streams, recordings, logos, movies, stills, logos.
    switch (category) {
    case FileManagerDefine::INFO_TYPE_TITLER_TEMPLATE:
        requestList(FileManagerDefine::INFO_TYPE_FONT);
        break;
    case FileManagerDefine::INFO_TYPE_PROJECT:
        requestList(FileManagerDefine::INFO_TYPE_STREAMING);
        break;
    case FileManagerDefine::INFO_TYPE_STREAMING:
        requestList(FileManagerDefine::INFO_TYPE_RECORDING);
        break;
    case FileManagerDefine::INFO_TYPE_RECORDING:
        requestList(FileManagerDefine::INFO_TYPE_LOGO);
        break;
    case FileManagerDefine::INFO_TYPE_LOGO:
        requestList(FileManagerDefine::INFO_TYPE_MOVIE);
        break;
    case FileManagerDefine::INFO_TYPE_MOVIE:
        requestList(FileManagerDefine::INFO_TYPE_TITLE);
        break;
    case FileManagerDefine::INFO_TYPE_TITLE:
        requestList(FileManagerDefine::INFO_TYPE_LOGO);
        // Ends the first load. Logos are requested a second time here, and with the flag down
        // their reply just fills the list; were it still up, logos would lead to movies, stills
        // and logos again without end.
        mInitialLoad = false;
        break;
    default:
        break;
    }
}

void FileManagerExplorerWidget::saveState() {
    for (C c : kStateLists)
        mLists[c]->setState();
}

void FileManagerExplorerWidget::slotUpdateDateTimeData() {
    for (C c : kStateLists)
        mLists[c]->updateFileDateInfo();
}

void FileManagerExplorerWidget::resetTimer() {
    mLists[FileManagerDefine::INFO_TYPE_RECORDING]->resetTimer();
    mLists[FileManagerDefine::INFO_TYPE_STREAMING]->resetTimer();
}

// The lists are updated even when there is no disk controller: they then receive null as the
// record. The font list is left out.
void FileManagerExplorerWidget::slotGetLocalRemainResourceOK() {
    ISubDiskController* d = ISubDiskController::getInstance();
    FileManagerDefine::_tagLocalDiskParam* record = d ? d->getLocalDiskRemainData() : nullptr;
    for (auto it = mLists.begin(); it != mLists.end(); ++it)
        if (it.key() != FileManagerDefine::INFO_TYPE_FONT)
            it.value()->setLocalDiskRemain(record);
}

void FileManagerExplorerWidget::changeIntputLanguageFont(QFont* font) {
    if (!font)
        return;
    if (!mInputFont)
        mInputFont = font;
    // The size is set on the QFont the pointer refers to, not on a copy, so other holders of that
    // object see 24 pixels too.
    mInputFont->setPixelSize(24);
    for (auto it = mLists.begin(); it != mLists.end(); ++it) {
        // Recordings, streams and projects keep the widget's own font, while the other lists take
        // the input language font. mFont may be null, in which case null is what those three lists
        // are given.
        const bool ownNames = it.key() == FileManagerDefine::INFO_TYPE_RECORDING ||
                              it.key() == FileManagerDefine::INFO_TYPE_STREAMING ||
                              it.key() == FileManagerDefine::INFO_TYPE_PROJECT;
        it.value()->changeInputLanguageFont(ownNames ? mFont : mInputFont);
    }
}

// Works on a copy, so the shared mFont keeps its size. The same copy serves the label at 20 pixels
// and then the buttons at 24, the sizes the constructor used. Captions are looked up through tr()
// again, so the new translation must be installed before this is called.
void FileManagerExplorerWidget::changeSystemLanguage() {
    QFont f = mFont ? *mFont : QFont();
    f.setPixelSize(20);
    mResolution->setFont(f);
    f.setPixelSize(24);
    for (const Category& c : kCategories) {
        mButtons[c.type]->setFont(f);
        mButtons[c.type]->setText(tr(c.text));
    }
    for (FileManagerExplorerFileListWidget* l : mLists)
        l->changeSystemLanguage();
}

// Changes the look only. The selection moves on release, so a press that is dragged off the button
// can still be undone.
void FileManagerExplorerWidget::slotCategoryPressed(C category) {
    VXPushbutton* b = mButtons.value(category);
    b->changeButtonState(category == mCurrent ? BUTTON_STATE_SELECTED_PRESSED : BUTTON_STATE_PRESSED);
}

// Restyles every button, which makes sure that just one looks selected, and records the choice in
// mCurrent. It neither switches the visible list nor touches the preview; slotCategoryReleased()
// does that.
void FileManagerExplorerWidget::selectCategory(C category) {
    for (auto it = mButtons.begin(); it != mButtons.end(); ++it) {
        const bool on = it.key() == category;
        it.value()->setSelected(on);
        it.value()->changeButtonState(on ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
        it.value()->setStyleSheet(on ? QStringLiteral("QWidget{color:rgb(220,220,220);}")
                                     : QStringLiteral("QWidget{color:black;}"));
    }
    mCurrent = category;
    mLists[category]->setCurrView(category);
}

void FileManagerExplorerWidget::slotCategoryReleased(C category, bool isOutside) {
    VXPushbutton* b = mButtons.value(category);
    // A release outside the button cancels the tap. The press changed the look but not mCurrent,
    // so mCurrent still tells which resting state to restore.
    if (isOutside) {
        b->changeButtonState(category == mCurrent ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
        return;
    }
    // The order matters: mCurrent has to be set before getThumbnailPath(), which asks the list of
    // mCurrent, and before slotThumbnailOK(), which drops other categories. The preview is cleared
    // in between so that the previous category's picture does not linger when the new list has
    // nothing to show.
    selectCategory(category);
    clearThumbnailInfo();
    for (auto it = mLists.begin(); it != mLists.end(); ++it)
        it.value()->setVisible(it.key() == category);
    getThumbnailPath();
    if (ISubDiskController* d = ISubDiskController::getInstance())
        d->getLocalDiskRemainInfo();
    for (const Category& c : kCategories)
        if (c.type == category)
            LOG_USER_OPERATE(kModule, 200, "%s", c.tap);
}

void FileManagerExplorerWidget::getThumbnailPath() {
    mLists[mCurrent]->getThumbnailPath();
}

void FileManagerExplorerWidget::clearThumbnailInfo() {
    mThumbnail->hide();
    mResolution->clear();
}

void FileManagerExplorerWidget::slotThumbnailOK(FileManagerDefine::_tagFileInfo* info, C category) {
    // Lists in the background may announce rows as well, for instance while the first load fills
    // them. Without this test they would overwrite the preview of the visible list.
    if (category != mCurrent)
        return;
    if (!info || info->bIsFolder) {
        clearThumbnailInfo();
        return;
    }
    // Projects never reach showThumbnail(), so the view that was hidden when the category was
    // chosen stays hidden for them.
    if (mCurrent != FileManagerDefine::INFO_TYPE_PROJECT && !info->wstrThumbnailPath.empty()) {
        showThumbnail(QString::fromStdWString(info->wstrThumbnailPath));
        setResolution(*info);
    } else {
        mResolution->clear();
    }
}

// Takes the file format from mCurrent: movies have a headerless pixel dump, the others an ordinary
// image file. The caller must therefore have checked that the path belongs to the current
// category, as slotThumbnailOK() does.
void FileManagerExplorerWidget::showThumbnail(const QString& path) {
    if (mCurrent == FileManagerDefine::INFO_TYPE_MOVIE) {
        // A bare 240 x 135 picture of 32-bit words; a short file leaves the rest of the buffer zeroed. One
        // that cannot be read shows an empty thumbnail, never the movie selected before.
        const QByteArray held = vxtoolkit::storedRawPicture(path, kRawBytes, "the thumbnail is shown empty");
        mScene->clear();
        if (!held.isEmpty()) {
            // Zeroed before the copy because mRaw is reused; a shorter file would otherwise show
            // the tail of the preceding picture.
            std::fill(mRaw.begin(), mRaw.end(), 0);
            std::copy(held.begin(), held.end(), reinterpret_cast<char*>(mRaw.data()));
            // This QImage constructor does not copy the pixels but refers to mRaw, so the buffer
            // must stay untouched until the pixmap has been made from it.
            const QImage picture(mRaw.data(), kThumbWidth, kThumbHeight, QImage::Format_RGB32);
            mScene->addPixmap(QPixmap::fromImage(picture));
        }
    } else {
        // The aspect ratio is ignored so the picture fills the view. A 1920 x 1080 still shrinks
        // evenly by 8 to 240 x 135, whereas a square 320 x 320 logo comes out flattened to the
        // same size. A null image stays null when scaled and adds an empty pixmap.
        const QImage picture =
            vxtoolkit::storedImage(path, "the thumbnail is shown empty")
                .scaled(kThumbWidth, kThumbHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        mScene->clear();
        mScene->addPixmap(QPixmap::fromImage(picture));
    }
    // Left to itself, a scene's rectangle grows with its items and does not shrink again. Pinning
    // it to the view's size keeps the picture at the same place without scrolling.
    mScene->setSceneRect(0, 0, kThumbWidth, kThumbHeight);
    mThumbnail->show();
}

// Apart from movies the text is fixed per category and is not measured from the file. For movies
// the size has to be requested, and slotGetMetaData() writes the label when the answer arrives.
void FileManagerExplorerWidget::setResolution(const FileManagerDefine::_tagFileInfo& info) {
    switch (mCurrent) {
    case FileManagerDefine::INFO_TYPE_LOGO:
        mResolution->setText(QStringLiteral("320 x 320"));
        break;
    case FileManagerDefine::INFO_TYPE_TITLE:
    case FileManagerDefine::INFO_TYPE_RECORDING:
    case FileManagerDefine::INFO_TYPE_TITLER_TEMPLATE:
        mResolution->setText(QStringLiteral("1920 x 1080"));
        break;
    case FileManagerDefine::INFO_TYPE_STREAMING:
        mResolution->setText(QStringLiteral("960 x 540"));
        break;
    case FileManagerDefine::INFO_TYPE_MOVIE: {
        ISubExplorerController* e = ISubExplorerController::getInstance();
        IPathManagerEx* paths = IPathManagerEx::getInstance();
        if (!e || !paths)
            return;
        // Connected before the request so that the answer cannot be missed. Selecting another
        // movie before the first answer comes through here again, and the unique flag prevents a
        // second connection; it works because the slot is a member function, which a lambda would
        // not allow.
        connect(e, &ISubExplorerController::signalGetMetaData, this,
                &FileManagerExplorerWidget::slotGetMetaData, Qt::UniqueConnection);
        e->getMetaData(paths->getMPMoviesPath() + L"/" + info.wstrName + L".j4m");
        break;
    }
    default:
        mResolution->clear();
        break;
    }
}

// Handles one answer and then disconnects itself, so metadata signals raised later for other
// reasons do not touch the label. The label stays empty unless the result is 0.
void FileManagerExplorerWidget::slotGetMetaData() {
    ISubExplorerController* e = ISubExplorerController::getInstance();
    if (!e)
        return;
    disconnect(e, &ISubExplorerController::signalGetMetaData, this,
               &FileManagerExplorerWidget::slotGetMetaData);
    mResolution->clear();
    const ExplorerFileInfo* info = e->getExplorerFileInfo();
    if (info && info->result == 0)
        mResolution->setText(QString::fromStdWString(info->resolution));
}

// Draws a frame around the rectangle from (11, 24) to (1226, 616), with the pieces on its outside,
// plus the separator at x 266 in the gap between column and list area.
void FileManagerExplorerWidget::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    auto tileX = [&](const char* name, int y) {
        const QPixmap px(QString::fromLatin1(name));
        // More than a missing-picture check: a null pixmap has width 0, so x would never advance
        // and the loop would not end. tileY() relies on the same test for its height.
        if (px.isNull())
            return;
        for (int x = 11; x < 1226; x += px.width())
            p.drawPixmap(x, y, px);
    };
    auto tileY = [&](const char* name, int x) {
        const QPixmap px(QString::fromLatin1(name));
        if (px.isNull())
            return;
        for (int y = 24; y < 616; y += px.height())
            p.drawPixmap(x, y, px);
    };
    const QPixmap ul(QStringLiteral(":/Pane_Tab/Pane_2_Upper_Left")),
        ur(QStringLiteral(":/Pane_Tab/Pane_2_Upper_Right"));
    const QPixmap bl(QStringLiteral(":/Pane_Tab/Pane_2_Bottom_Left")),
        br(QStringLiteral(":/Pane_Tab/Pane_2_Bottom_Right"));
    const QPixmap top(QStringLiteral(":/Pane_Tab/Pane_2_Upper_Center"));
    const QPixmap left(QStringLiteral(":/Pane_Tab/Pane_2_Middle_Left"));
    // The left and upper pieces are shifted by their own size so that their inner edges meet the
    // rectangle; the right and lower ones can start directly at 1226 and 616.
    if (!ul.isNull())
        p.drawPixmap(11 - ul.width(), 24 - ul.height(), ul);
    if (!ur.isNull())
        p.drawPixmap(1226, 24 - ur.height(), ur);
    if (!bl.isNull())
        p.drawPixmap(11 - bl.width(), 616, bl);
    if (!br.isNull())
        p.drawPixmap(1226, 616, br);
    tileX(":/Pane_Tab/Pane_2_Upper_Center", 24 - (top.isNull() ? 0 : top.height()));
    tileX(":/Pane_Tab/Pane_2_Bottom_Center", 616);
    tileY(":/Pane_Tab/Pane_2_Middle_Left", 11 - (left.isNull() ? 0 : left.width()));
    tileY(":/Pane_Tab/Pane_2_Middle_Right", 1226);
    tileY(":/Pane_Tab/Separator_V", 266);
    // Only one painter may be active on a widget at a time, so this one is closed before the base
    // class gets to paint.
    p.end();
    QWidget::paintEvent(e);
}
