#include <titler/TemplatePicker.h>

#include <titler/ArchiveItem.h>

#include <titler/DrawBoundingRectangle.h>
#include <titler/MessageBoxController.h>
#include <titler/TitlerTabWidget.h>
#include <titler/TitlerUtility.h>

#include <cmnfw/ILogManager.h>
#include <vxtoolkit/VXScrollBar.h>
#include <vxtoolkit/VXStoredImage.h>

#include <QApplication>
#include <QDebug>
#include <QFile>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QTimerEvent>
#include <QTouchEvent>
#include <QTransform>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

const QSize TemplatePicker::SCREEN_SIZE(1371, 833);
const QSize TemplatePicker::TAB_AREA_SIZE(1329, 669);
const QSize TemplatePicker::SCROLL_AREA_SIZE(1049, 595);
const QRect TemplatePicker::LINE_RECT(QPoint(12, 59), QPoint(1358, 62));
const QRect TemplatePicker::BTMLINE_RECT(QPoint(12, 744), QPoint(1358, 747));

namespace {
const char kSkin[] = "TextToolPanel_Buttons:Button_48_Rest_Left:Button_48_Rest_Center:Button_48_Rest_Right:"
                     "Button_48_Pressed_Left:Button_48_Pressed_Center:Button_48_Pressed_Right:"
                     "Button_48_Disabled_Left:Button_48_Disabled_Center:Button_48_Disabled_Right:"
                     "Button_48selected_Rest_Left:Button_48selected_Rest_Center:Button_48selected_Rest_Right:"
                     "Button_48selected_Pressed_Left:Button_48selected_Pressed_Center:"
                     "Button_48selected_Pressed_Right:Button_48selected_Disabled_Left:"
                     "Button_48selected_Disabled_Center:Button_48selected_Disabled_Right";
constexpr int kNameWidth = 250;
constexpr int kStill = 5;
constexpr int kTapSlop = 20;

void setButton(VXPushbutton* b, bool on) {
    b->setEnabled(on);
    b->changeButtonState(on ? BUTTON_STATE_REST : BUTTON_STATE_DISABLED);
}

QString fromPath(const std::string& s) {
    return QFile::decodeName(QByteArray::fromStdString(s));
}
std::string toPath(const QString& s) {
    return QFile::encodeName(s).toStdString();
}

int roundHalf(double v) {
    return int(std::lround(v));
}
} // namespace

// ---- tiles -------------------------------------------------------------------------------------

TemplateItem::TemplateItem(int index, QWidget* parent) : VidodEventButton(parent), mIndex(index) {
    setFixedSize(WIDGET_WIDTH, WIDGET_HEIGHT);
    setFocusPolicy(Qt::NoFocus);
    setNormalStyle();
    connect(this, &QPushButton::clicked, this, &TemplateItem::clickTriggered);
}

void TemplateItem::setImage(QString path) {
    const QPixmap picture = QPixmap::fromImage(vxtoolkit::storedImage(path));
    setIcon(QIcon(picture));
    setNormalStyle();
    setIconSize(picture.size());
}

void TemplateItem::setName(const QString& name) {
    if (!mNameLabel) {
        mNameLabel = new QLabel(this);
        mNameLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        mNameLabel->setGeometry(4, WIDGET_HEIGHT - 30, WIDGET_WIDTH - 8, 26);
        mNameLabel->setAlignment(Qt::AlignCenter);
        mNameLabel->setStyleSheet(QStringLiteral("color:rgb(240, 240, 240); background:rgba(0, 0, 0, 150);"));
        QFont font(QStringLiteral("KDT"));
        font.setPixelSize(18);
        mNameLabel->setFont(font);
    }
    mNameLabel->setText(
        QFontMetrics(mNameLabel->font()).elidedText(name, Qt::ElideRight, mNameLabel->width() - 8));
    mNameLabel->setVisible(!name.isEmpty());
}

void TemplateItem::setNormalStyle() {
    mSelectedLook = false;
    setStyleSheet(QStringLiteral("QPushButton {border:0; background:url(:/checker);}"));
}

void TemplateItem::setSelectedStyle() {
    mSelectedLook = true;
    setStyleSheet(
        QStringLiteral("QPushButton { border: 4px solid rgb(0, 129, 255); background:url(:/checker);};"));
}

void TemplateItem::clickTriggered() {
    setSelectedStyle();
    emit itemSelected(mIndex, this);
}

// ---- the touch-scrolled grid area --------------------------------------------------------------

TemplateScrollArea::TemplateScrollArea(QWidget* parent) : QScrollArea(parent) {
    setAttribute(Qt::WA_AcceptTouchEvents);
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    installEventFilter(this);
    viewport()->installEventFilter(this);
}

QPointF TemplateScrollArea::pointIn(const QTouchEvent::TouchPoint& point) const {
    return QPointF(mapFromGlobal(point.screenPos().toPoint()));
}

void TemplateScrollArea::stopScrolling() {
    if (mTimer)
        killTimer(mTimer);
    mTimer = 0;
    mGliding = false;
}

void TemplateScrollArea::setEndPoint(const QPointF& point) {
    mEnd = point;
    if (std::abs(mStart.y() - mEnd.y()) > kStill && !mTimer) {
        mDragValue = verticalScrollBar()->value();
        mTimer = startTimer(VIDOD_TIMER_TIME);
    }
}

bool TemplateScrollArea::onVidodEvent(QObject*, QTouchEvent* event) {
    if (event->touchPoints().isEmpty())
        return false;
    const QTouchEvent::TouchPoint& tp = event->touchPoints().first();
    const QPointF at = pointIn(tp);
    switch (event->type()) {
    case QEvent::TouchBegin:
        mTouchId = tp.id();
        stopScrolling();
        mStart = mEnd = at;
        mJustBegan = true;
        return true;
    case QEvent::TouchUpdate:
        if (tp.id() != mTouchId || !rect().contains(at.toPoint()))
            return false;
        if (mJustBegan) {
            mStart = at;
            mJustBegan = false;
        }
        setEndPoint(at);
        return true;
    case QEvent::TouchEnd: {
        if (tp.id() != mTouchId)
            return false;
        mTouchId = -1;
        if (!rect().contains(at.toPoint()))
            return false;
        mEnd = at;
        if (std::abs(mStart.y() - mEnd.y()) <= kStill) {
            stopScrolling();
        } else {
            mGliding = true;
            if (!mTimer)
                mTimer = startTimer(VIDOD_TIMER_TIME);
        }
        return true;
    }
    default:
        return false;
    }
}

void TemplateScrollArea::trackTap(QObject* watched, QTouchEvent* event) {
    if (event->touchPoints().isEmpty())
        return;
    const QPoint at = pointIn(event->touchPoints().first()).toPoint();
    switch (event->type()) {
    case QEvent::TouchBegin: {
        mTapBegin = at;
        mTapButton = qobject_cast<QPushButton*>(watched);
        if (!mTapButton && widget()) {
            QWidget* under = widget()->childAt(widget()->mapFrom(this, at));
            while (under && !qobject_cast<QPushButton*>(under))
                under = under->parentWidget();
            mTapButton = qobject_cast<QPushButton*>(under);
        }
        mMoved = false;
        break;
    }
    case QEvent::TouchUpdate:
        mMoved = (at - mTapBegin).manhattanLength() > kTapSlop;
        break;
    case QEvent::TouchEnd:
        if (QWidget* grabber = QWidget::mouseGrabber())
            grabber->releaseMouse();
        if (mTapButton && !mMoved)
            emit itemPressed(mTapButton);
        mTapButton = nullptr;
        break;
    default:
        break;
    }
}

bool TemplateScrollArea::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type t = event->type();
    if (watched == verticalScrollBar()) {
        if (t == QEvent::MouseButtonPress || t == QEvent::TouchBegin)
            stopScrolling();
        else if (t == QEvent::Wheel) {
            stopScrolling();
            // Scrolled here: handing the wheel to the area would send it back to this bar.
            auto* wheel = static_cast<QWheelEvent*>(event);
            QScrollBar* bar = verticalScrollBar();
            const int lines = wheel->angleDelta().y() / 120 * QApplication::wheelScrollLines();
            bar->setValue(bar->value() - lines * bar->singleStep());
            return true;
        }
        return QScrollArea::eventFilter(watched, event);
    }
    if ((watched == this || watched == viewport()) && t == QEvent::Gesture)
        return true;
    if (t != QEvent::TouchBegin && t != QEvent::TouchUpdate && t != QEvent::TouchEnd)
        return QScrollArea::eventFilter(watched, event);
    auto* touch = static_cast<QTouchEvent*>(event);
    if (watched != this && watched != viewport() && !qobject_cast<QPushButton*>(watched)) {
        trackTap(watched, touch);
        return true;
    }
    if (mGliding) {
        const bool consumed = onVidodEvent(watched, touch);
        // A touch that stops a glide is no tap.
        mTapButton = nullptr;
        mMoved = true;
        if (consumed)
            touch->accept();
        return consumed;
    }
    const bool consumed = onVidodEvent(watched, touch);
    trackTap(watched, touch);
    // Accepted, so that a touch begun on a tile stays the tile's and is not handed on to the viewport.
    if (consumed)
        touch->accept();
    return consumed;
}

void TemplateScrollArea::timerEvent(QTimerEvent* event) {
    if (event->timerId() != mTimer)
        return QScrollArea::timerEvent(event);
    QScrollBar* bar = verticalScrollBar();
    const double dy = mEnd.y() - mStart.y();
    const double dx = mEnd.x() - mStart.x();
    if (std::abs(dy) > kStill) {
        bar->setValue(qBound(bar->minimum(), bar->value() - int(dy / 2), bar->maximum()));
        if (!mGliding) {
            mStart.setX(mStart.x() + roundHalf(dx / 2));
            mStart.setY(mStart.y() + roundHalf(dy / 2));
        } else {
            int sy = roundHalf(dy / 30);
            if (sy == 0)
                sy = dy > 0 ? 1 : -1;
            mStart.setY(mStart.y() + sy);
            mStart.setX(mStart.x() + roundHalf(dx / 30));
        }
    } else {
        stopScrolling();
    }
    if (bar->value() == bar->minimum() || bar->value() == bar->maximum())
        stopScrolling();
}

// ---- the dialog --------------------------------------------------------------------------------

TemplatePicker::TemplatePicker(QWidget* parent) : QDialog(parent) {
    qRegisterMetaType<MessageDefine::tagCloseParam>();
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::FramelessWindowHint);
    setModal(true);
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setObjectName(QStringLiteral("TemplateOverview"));
    setStyleSheet(QStringLiteral(" QWidget#TemplateOverview { background:transparent; }"));
    hide();

    mTabs = new TitlerTabWidget(this);
    mTabs->setStyleSheet(QStringLiteral("font-size:24px;"));
    mTabs->setPainLine(11, 60);
    mTabs->setFixedSize(TAB_AREA_SIZE);
    mTabs->move(21, 69);

    auto page = [this](QWidget*& out, TemplateScrollArea*& area, QGridLayout*& grid) {
        out = new QWidget;
        out->setStyleSheet(QStringLiteral("font-size:24px; background:transparent;"));
        auto* row = new QHBoxLayout(out);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addSpacing(11);
        auto* left = new QVBoxLayout;
        area = makeArea(out, grid);
        left->addWidget(area);
        left->addSpacing(8);
        row->addLayout(left);
        row->addSpacing(8);
        return row;
    };

    QWidget* presetPage = nullptr;
    QHBoxLayout* presetRow = page(presetPage, mPresetArea, mPresetGrid);
    auto* presetColumn = new QVBoxLayout;
    mSelectPreset = makeButton(presetPage);
    presetColumn->addStretch();
    presetColumn->addWidget(mSelectPreset);
    presetColumn->addSpacing(8 + 48 + 10);
    presetRow->addLayout(presetColumn);
    presetRow->addSpacing(6);
    connect(mSelectPreset, &QPushButton::clicked, this, &TemplatePicker::selectClicked);

    QWidget* userPage = nullptr;
    QHBoxLayout* userRow = page(userPage, mUserArea, mUserGrid);
    auto* userColumn = new QVBoxLayout;
    userColumn->addSpacing(9);
    mCaption = new QLabel(userPage);
    mCaption->setFixedSize(250, 30);
    mCaption->setStyleSheet(
        QStringLiteral("font:20px; color:rgb(220, 220, 220);  background:rgb(38, 38, 38);"));
    mCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    mName = new QLabel(userPage);
    mName->setFixedWidth(kNameWidth);
    mName->setStyleSheet(QStringLiteral("font:24px; color:rgb(220, 220, 220);  background:rgb(38, 38, 38);"));
    mName->setAlignment(Qt::AlignBottom | Qt::AlignLeft);
    // The selected template's text objects, drawn as the title list's items draw them.
    mDetail = new ArchiveItem(ArchiveItem::TEMPLATE_MODE, &mBlank, userPage);
    // As wide as the column's labels and buttons, on the column's own ground.
    mDetail->setFixedWidth(kNameWidth);
    mDetail->setStyleSheet(QStringLiteral("font:20px; background:rgb(38, 38, 38); border:0;"));
    mSelectUser = makeButton(userPage);
    mDelete = makeButton(userPage);
    userColumn->addWidget(mCaption);
    userColumn->addWidget(mName);
    userColumn->addSpacing(8);
    userColumn->addWidget(mDetail);
    userColumn->addStretch();
    userColumn->addWidget(mSelectUser);
    userColumn->addSpacing(8);
    userColumn->addWidget(mDelete);
    userColumn->addSpacing(10);
    userRow->addLayout(userColumn);
    userRow->addSpacing(6);
    connect(mSelectUser, &QPushButton::clicked, this, &TemplatePicker::selectClicked2);
    connect(mDelete, &QPushButton::clicked, this, &TemplatePicker::deleteClicked2);

    mTabs->addTab(presetPage, tr("Preset"));
    mTabs->addTab(userPage, tr("User"));

    mClose = makeButton(this);
    mClose->setStyleSheet(QStringLiteral("font:24px;"));
    mClose->move(1091, 759);
    connect(mClose, &QPushButton::clicked, this, &QDialog::close);
    mTitle = new QLabel(this);
    mTitle->move(21, 17);
    mTitle->setFixedWidth(226);
    mTitle->setStyleSheet(QStringLiteral("font:24px; color:rgb(220, 220, 220)"));

    setFixedSize(SCREEN_SIZE);
    qDebug() << "SCREEN_SIZE: " << SCREEN_SIZE;
    qDebug() << "SCROLL_AREA_SIZE: " << SCROLL_AREA_SIZE;
    translateText();
    setButton(mSelectPreset, false);
    reloadTemplates2();
}

TemplatePicker::~TemplatePicker() {
    qDeleteAll(mPresets);
    qDeleteAll(mUsers);
}

VXPushbutton* TemplatePicker::makeButton(QWidget* parent) {
    auto* b = new VXPushbutton(QString::fromLatin1(kSkin), parent);
    b->setFixedSize(250, 48);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QPushButton::pressed, this, [b] { b->changeButtonState(BUTTON_STATE_PRESSED); });
    connect(b, &QPushButton::released, this, [b] {
        if (b->isEnabled())
            b->changeButtonState(BUTTON_STATE_REST);
    });
    return b;
}

TemplateScrollArea* TemplatePicker::makeArea(QWidget* page, QGridLayout*& grid) {
    auto* area = new TemplateScrollArea(page);
    area->setFixedSize(SCROLL_AREA_SIZE);
    area->setFrameShape(QFrame::NoFrame);
    area->setAutoFillBackground(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBar(new VXScrollBar(area));
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->verticalScrollBar()->installEventFilter(area);
    area->setWidgetResizable(true);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("TemplateMainWidget"));
    content->setStyleSheet(QStringLiteral(" QWidget#TemplateMainWidget { background:rgb(51, 51, 51); }"));
    grid = new QGridLayout(content);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(12);
    grid->setAlignment(Qt::AlignTop);
    area->setWidget(content);
    connect(area, &TemplateScrollArea::itemPressed, this, &TemplatePicker::itemSelected);
    return area;
}

void TemplatePicker::translateText() {
    mTitle->setText(tr("Template"));
    mClose->setText(tr("Close"));
    mTabs->setTabText(0, tr("Preset"));
    mTabs->setTabText(1, tr("User"));
    mDelete->setText(tr("Delete"));
    mSelectPreset->setText(tr("Select"));
    mSelectUser->setText(tr("Select"));
    mCaption->setText(tr("File Name:"));
}

void TemplatePicker::setSystemLanFont(QFont) {
    reDrawPropertyArea();
}

void TemplatePicker::setModuleInfo(int model) {
    mModel = model == 1;
}

QString TemplatePicker::displayName(const Archive* archive) {
    const QString name = fromPath(archive->getName());
    const int slash = name.indexOf('/');
    return slash < 0 ? name : name.left(slash);
}

QString TemplatePicker::wrapName(const QString& name, const QFontMetrics& metrics, int width) {
    QString out;
    QString rest = name;
    while (!rest.isEmpty()) {
        if (metrics.horizontalAdvance(rest) <= width) {
            out += rest;
            break;
        }
        const QString elided = metrics.elidedText(rest, Qt::ElideRight, width);
        int take = elided.endsWith(QChar(0x2026)) ? elided.size() - 1 : elided.size();
        // Even a single character wider than the label takes a line of its own; the loop always ends.
        take = qBound(1, take, rest.size());
        if (take == rest.size()) {
            out += rest;
            break;
        }
        out += rest.left(take) + "\n";
        rest = rest.mid(take);
    }
    return out;
}

// ---- loading -----------------------------------------------------------------------------------

void TemplatePicker::clearGrid(QVector<TemplateItem*>& tiles, QVector<Archive*>& list) {
    for (TemplateItem* t : tiles)
        delete t;
    tiles.clear();
    qDeleteAll(list);
    list.clear();
}

void TemplatePicker::reloadTemplates(SystemSetupDef::emSystemLanguageType language) {
    if ((!mModel && int(language) == mLoadedLanguage) || (mModel && mLoadedModel))
        return;
    mLoadedModel = mModel;
    mLoadedLanguage = int(language);
    mPresetArea->widget()->hide();
    clearGrid(mPresetTiles, mPresets);
    mSelectedPreset = nullptr;
    mPresets = mPresetController.getTemplates(language, mModel);
    fillGrid(false);
    mPresetArea->widget()->show();
}

void TemplatePicker::reloadTemplates2() {
    clearGrid(mUserTiles, mUsers);
    mSelectedUser = nullptr;
    mUsers = mUserController.getTemplates();
    fillGrid(true);
}

void TemplatePicker::fillGrid(bool user) {
    const QString last = fromPath(user ? mUserController.getLastSelectedTemplate()
                                       : mPresetController.getLastSelectedTemplate());
    QVector<Archive*>& list = user ? mUsers : mPresets;
    QVector<TemplateItem*>& tiles = user ? mUserTiles : mPresetTiles;
    QGridLayout* grid = user ? mUserGrid : mPresetGrid;
    TemplateItem*& selected = user ? mSelectedUser : mSelectedPreset;
    selected = nullptr;
    tiles.fill(nullptr, list.size());
    for (int i = 0; i < list.size(); ++i) {
        if (list[i]->getName().empty())
            continue;
        TemplateItem* tile = createOneItem(list[i], i, user);
        tiles[i] = tile;
        grid->addWidget(tile, i / MAX_COLUMN, i % MAX_COLUMN);
        if (!last.isEmpty() && fromPath(list[i]->getPath()) == last)
            selected = tile;
    }
    if (selected)
        selected->setSelectedStyle();
    if (user) {
        setButton(mSelectUser, selected != nullptr);
        setButton(mDelete, selected != nullptr);
        reDrawPropertyArea();
    } else {
        setButton(mSelectPreset, selected != nullptr);
    }
}

TemplateItem* TemplatePicker::createOneItem(Archive* archive, int index, bool user) {
    auto* tile = new TemplateItem(index);
    tile->setImage(
        TitlerUtility::getThumbnailPathFromTitlePath(archive->getPath(), archive->getThumbnailSmall()));
    tile->setName(displayName(archive));
    tile->setUser(user);
    connect(tile, &TemplateItem::itemSelected, this, &TemplatePicker::triggerSelected);
    tile->installEventFilter(user ? mUserArea : mPresetArea);
    tile->setAttribute(Qt::WA_AcceptTouchEvents);
    return tile;
}

// ---- selecting ---------------------------------------------------------------------------------

void TemplatePicker::itemSelected(QPushButton* button) {
    if (auto* tile = qobject_cast<TemplateItem*>(button))
        tile->clickTriggered();
}

void TemplatePicker::triggerSelected(int id, TemplateItem* view) {
    LOG_USER_OPERATE("Template Area", 200, "Select the %d thumnail", id);
    if (view->isUser()) {
        if (id < 0 || id >= mUsers.size())
            return;
        mUserController.saveSelectedTemplate(mUsers[id]->getPath());
        if (mSelectedUser && mSelectedUser != view)
            mSelectedUser->setNormalStyle();
        mSelectedUser = view;
        reDrawPropertyArea();
        setButton(mSelectUser, true);
        setButton(mDelete, true);
    } else {
        if (id < 0 || id >= mPresets.size())
            return;
        mPresetController.saveSelectedTemplate(mPresets[id]->getPath());
        if (mSelectedPreset && mSelectedPreset != view)
            mSelectedPreset->setNormalStyle();
        mSelectedPreset = view;
        setButton(mSelectPreset, true);
    }
}

void TemplatePicker::selectClicked() {
    if (!mSelectedPreset || mSelectedPreset->index() >= mPresets.size())
        return;
    emit selectedTemplate(mPresets[mSelectedPreset->index()]);
    mSelectedThroughSelect = true;
    close();
}

void TemplatePicker::selectClicked2() {
    if (!mSelectedUser || mSelectedUser->index() >= mUsers.size())
        return;
    emit selectedTemplate(mUsers[mSelectedUser->index()]);
    mSelectedThroughSelect = true;
    close();
}

// ---- deleting ----------------------------------------------------------------------------------

void TemplatePicker::deleteClicked2() {
    emit signalCloseSoftwareKeyBoardForFileManager();
    if (!mSelectedUser || mSelectedUser->index() >= mUsers.size())
        return;
    MessageBoxController* messages = MessageBoxController::getInstance();
    if (!mDeleteAsked) {
        connect(messages, &MessageBoxController::signalCloseMessage, this,
                &TemplatePicker::slotDeleteCloseMessage);
        mDeleteAsked = true;
    }
    messages->postMessage(MessageDef::ID_1001, displayName(mUsers[mSelectedUser->index()]));
}

void TemplatePicker::slotDeleteCloseMessage(MessageDefine::tagCloseParam param) {
    // Only the close of the question itself answers it: a Yes to another message deletes nothing.
    if (param.messageID != MessageDef::ID_1001)
        return;
    disconnect(MessageBoxController::getInstance(), &MessageBoxController::signalCloseMessage, this,
               &TemplatePicker::slotDeleteCloseMessage);
    mDeleteAsked = false;
    if (int(param.closeType) != 2 || !mSelectedUser)
        return;
    const int i = mSelectedUser->index();
    if (i < 0 || i >= mUsers.size() || mUserController.deleteTemplate(mUsers[i]->getPath()) == 0)
        return;
    delete mUsers.takeAt(i);
    overrideTemplate(i);
}

void TemplatePicker::overrideTemplate(int i) {
    if (i < 0 || i >= mUserTiles.size())
        return;
    TemplateItem* gone = mUserTiles.takeAt(i);
    if (gone == mSelectedUser)
        mSelectedUser = nullptr;
    if (gone) {
        mUserGrid->removeWidget(gone);
        delete gone;
    }
    for (int k = i; k < mUserTiles.size(); ++k) {
        if (TemplateItem* t = mUserTiles[k]) {
            t->setIndex(k);
            mUserGrid->removeWidget(t);
            mUserGrid->addWidget(t, k / MAX_COLUMN, k % MAX_COLUMN);
        }
    }
    if (!mSelectedUser) {
        setButton(mSelectUser, false);
        setButton(mDelete, false);
        updateDetail(nullptr);
    }
}

// ---- changes from elsewhere --------------------------------------------------------------------

int TemplatePicker::findUser(const QString& name) const {
    for (int i = 0; i < mUsers.size(); ++i)
        if (displayName(mUsers[i]) == name)
            return i;
    return -1;
}

void TemplatePicker::addNewTemplateToLast(Archive* archive) {
    mUsers.push_back(archive);
    archive->setOrder(std::to_string(mUsers.size()));
    const int index = mUsers.size() - 1;
    TemplateItem* tile = createOneItem(archive, index, true);
    mUserTiles.push_back(tile);
    mUserGrid->addWidget(tile, index / MAX_COLUMN, index % MAX_COLUMN);
}

void TemplatePicker::slotSaveAsTemplate(QString qName) {
    auto* archive = new Archive;
    mUserController.loadTemplate(toPath(qName), archive);
    mUserController.addNewTemplateToLastInOrderXml(toPath(qName));
    addNewTemplateToLast(archive);
    TemplateItem* tile = mUserTiles.last();
    tile->setSelectedStyle();
    triggerSelected(tile->index(), tile);
}

void TemplatePicker::slotImportNewUserTemplate(QString qName) {
    const int existing = findUser(qName);
    if (existing >= 0) {
        overrideTemplate(existing);
        delete mUsers.takeAt(existing);
    }
    auto* archive = new Archive;
    mUserController.createNewTemplateXml(toPath(qName), archive);
    mUserController.addNewTemplateToLastInOrderXml(toPath(qName));
    addNewTemplateToLast(archive);
}

void TemplatePicker::slotRenameUserTemplate(QString qOldName, QString qNewName, QString qNewPath) {
    qDebug() << "slotRenameUserTemplate() " + qOldName + " -> " + qNewName;
    const int i = findUser(qOldName);
    if (i < 0) {
        LOG_EVENT(6, "Titler", 400, "%s \"%s\" is not found. cannot rename to \"%s\".",
                  "void TemplatePicker::slotRenameUserTemplate(QString, QString, QString)",
                  qOldName.toUtf8().constData(), qNewName.toUtf8().constData());
        return;
    }
    Archive* archive = mUsers[i];
    archive->setName(toPath(qNewName + "/Titler"));
    archive->setPath(toPath(qNewPath.left(qNewPath.lastIndexOf('/') + 1) + "Titler.xml"));
    if (mSelectedUser && mSelectedUser->index() == i) {
        reDrawPropertyArea();
        mUserController.saveSelectedTemplate(archive->getPath());
    }
    mUserController.renameInOrderXml(toPath(qOldName), toPath(qNewName));
}

void TemplatePicker::slotDeleteUserTemplate(QString qName) {
    const QString folder = qName.left(qName.lastIndexOf('/'));
    const QString name = folder.mid(folder.lastIndexOf('/') + 1);
    const int i = findUser(name);
    if (i < 0) {
        LOG_EVENT(6, "Titler", 400, "%s \"%s(%s)\" is not found.",
                  "void TemplatePicker::slotDeleteUserTemplate(QString)", name.toUtf8().constData(),
                  qName.toUtf8().constData());
        return;
    }
    overrideTemplate(i);
    delete mUsers.takeAt(i);
    mUserController.reCreateNewOrderXml();
}

// ---- the detail column -------------------------------------------------------------------------

void TemplatePicker::updateDetail(Archive* archive) {
    mDetail->setArchiveData(archive ? archive : &mBlank);
    mDetail->updateRightChild();
    mCaption->setVisible(archive != nullptr);
    mName->clear();
    if (archive)
        mName->setText(wrapName(displayName(archive), QFontMetrics(mName->font()), kNameWidth));
}

void TemplatePicker::reDrawPropertyArea() {
    updateDetail(mSelectedUser && mSelectedUser->index() < mUsers.size() ? mUsers[mSelectedUser->index()]
                                                                         : nullptr);
}

void TemplatePicker::showUserTemplateTab() {
    mTabs->setCurrentIndex(1);
    QScrollBar* bar = mUserArea->verticalScrollBar();
    bar->setValue(bar->maximum());
    if (mUsers.size() % MAX_COLUMN == 1)
        connect(bar, &QScrollBar::rangeChanged, this, &TemplatePicker::setBottomOnSliderAtOnce,
                Qt::UniqueConnection);
}

void TemplatePicker::setBottomOnSliderAtOnce(int, int max) {
    QScrollBar* bar = mUserArea->verticalScrollBar();
    disconnect(bar, &QScrollBar::rangeChanged, this, &TemplatePicker::setBottomOnSliderAtOnce);
    bar->setValue(max);
}

// ---- masks and painting ------------------------------------------------------------------------

QWidget* TemplatePicker::mask(QWidget*& slot) {
    if (!slot) {
        slot = new QWidget(this);
        slot->setGeometry(10, 6, width() - 19, height() - 18);
        slot->setFocusPolicy(Qt::NoFocus);
        slot->setAutoFillBackground(true);
        QPalette p = slot->palette();
        p.setColor(QPalette::Window, QColor(0, 0, 0, 166));
        slot->setPalette(p);
        slot->hide();
    }
    slot->raise();
    return slot;
}

void TemplatePicker::showDialogMaskWidget(bool on) {
    mask(mDialogMask)->setVisible(on);
    setAttribute(Qt::WA_AcceptTouchEvents, !on);
}

void TemplatePicker::showMessageMaskWidget(bool on) {
    mask(mMessageMask)->setVisible(on);
    setAttribute(Qt::WA_AcceptTouchEvents, !on && !(mDialogMask && mDialogMask->isVisible()));
}

void TemplatePicker::resizeEvent(QResizeEvent* event) {
    DrawBoundingRectangle draw;
    mFrame = draw.paintBoundingRectangle(7);
    QDialog::resizeEvent(event);
}

void TemplatePicker::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, mFrame);
    const QPixmap separator(QStringLiteral(":/Separator_H"));
    p.drawPixmap(LINE_RECT, separator);
    p.drawPixmap(BTMLINE_RECT, separator.transformed(QTransform().rotate(180)));
}
