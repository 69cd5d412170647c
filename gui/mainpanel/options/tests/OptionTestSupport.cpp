/*
 * Supports tests of an option pane with picture comparisons, a recorder of the signals an object
 * emits, and builders for the items a pane lists. The fixture puts a real pane in an exposed
 * window and hands it its controllers. It then drives the pane by emitting the list's and menus'
 * own signals instead of sending mouse events. Those gestures finish by processing pending events,
 * so a test can check the outcome as soon as they return.
 */
#include "OptionTestSupport.h"

#include <gtest/gtest.h>

#include <mainpaneloptions/OptionListViews.h>

#include <QApplication>
#include <QImage>
#include <QMetaMethod>

namespace optionstest {

void expectTheSameWithTheSheetSetAgain(QWidget* pane, QWidget* window) {
    QApplication::processEvents();
    const QImage built = window->grab().toImage();
    const QString sheet = pane->styleSheet();
    // With no sheet the two pictures would match without proving anything.
    ASSERT_FALSE(sheet.isEmpty());
    // Going through an empty sheet makes Qt style the finished widget tree afresh, so anything
    // that was styled too early while the pane was built shows up as a difference.
    pane->setStyleSheet(QString());
    pane->setStyleSheet(sheet);
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().toImage() == built);
}

// The pane is raised above its siblings for the picture and left hidden, so the next pane can be
// drawn in the same window.
QImage drawnAlone(QWidget* pane, QWidget* window) {
    pane->show();
    pane->raise();
    QApplication::processEvents();
    const QImage picture = vxtest::screenOf(window);
    pane->hide();
    QApplication::processEvents();
    return picture;
}

void expectSamePicture(const QImage& early, const QImage& late, const QString& name) {
    // The loop below uses one picture's bounds to read both, so the sizes must agree first.
    ASSERT_EQ(early.size(), late.size());
    const QImage a = early.convertToFormat(QImage::Format_RGB32);
    const QImage b = late.convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    QRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                ++differing;
                // The box starts empty and grows to enclose each differing pixel: (3, 5) and (10,
                // 7) give a box at (3, 5) of 8 x 3.
                box |= QRect(x, y, 1, 1);
            }
    vxtest::keepPicture(early, name + QStringLiteral("_early"));
    vxtest::keepPicture(late, name + QStringLiteral("_late"));
    EXPECT_EQ(differing, 0) << name.toStdString() << ": pixels differing within (" << box.x() << ", "
                            << box.y() << ") " << box.width() << " x " << box.height();
}

SignalLog::SignalLog(QObject* watched) {
    const QMetaObject* mo = watched->metaObject();
    const QMetaObject* me = metaObject();
    // Starting at the offset leaves out inherited signals such as destroyed.
    for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        if (m.methodType() != QMetaMethod::Signal)
            continue;
        // The first parameter alone picks the slot, because Qt lets a slot take fewer arguments
        // than the signal. A signal with (int, QString) is logged with its int only, and one that
        // starts with another type is not logged. The slots are looked up by these exact
        // signatures, so renaming one means changing its string here.
        const char* slot = m.parameterCount() == 0                 ? "plain()"
                           : m.parameterType(0) == QMetaType::Int  ? "withInt(int)"
                           : m.parameterType(0) == QMetaType::Bool ? "withBool(bool)"
                                                                   : nullptr;
        if (slot)
            connect(watched, m, this, me->method(me->indexOfSlot(slot)));
    }
}

// Works only while a slot is running on behalf of a signal, since Qt knows the sender only then.
// The name comes without parameters, so overloads look alike.
QString SignalLog::nameOfSender() const {
    return QString::fromLatin1(sender()->metaObject()->method(senderSignalIndex()).name());
}
void SignalLog::plain() {
    seen << nameOfSender();
}
// A signal picked(int) emitted with 3 is logged as "picked 3".
void SignalLog::withInt(int v) {
    seen << QString("%1 %2").arg(nameOfSender()).arg(v);
}
void SignalLog::withBool(bool v) {
    // The bool is formatted as a number, so true is logged as 1 and false as 0.
    seen << QString("%1 %2").arg(nameOfSender()).arg(v);
}

std::shared_ptr<SceneCommonDefine::tagTitleItem> stillTitle(int id, const std::wstring& thumbnail) {
    auto t = std::make_shared<SceneCommonDefine::tagTitleItem>();
    t->iTitleID = id;
    t->wstrName = L"Title " + std::to_wstring(id);
    t->wstrThumbnailAlphaPath = thumbnail;
    return t;
}

std::shared_ptr<SceneCommonDefine::tagTitleItem> liveTitle(int id, int port) {
    auto t = stillTitle(id, L"");
    t->bIsInput = true;
    t->iPortNum = port;
    return t;
}

std::shared_ptr<SceneCommonDefine::tagLOGOItem> logo(int id, const std::wstring& thumbnail) {
    auto l = std::make_shared<SceneCommonDefine::tagLOGOItem>();
    l->iLogoID = id;
    l->wstrName = L"Logo " + std::to_wstring(id);
    l->wstrThumbnailPath = thumbnail;
    return l;
}

std::shared_ptr<SceneCommonDefine::tagAuxItem> aux(int id, int type, bool animate, int input,
                                                   const std::wstring& path, const std::wstring& thumbnail) {
    auto a = std::make_shared<SceneCommonDefine::tagAuxItem>();
    a->iAuxID = id;
    a->iType = type;
    a->bIsAnimate = animate;
    a->iInputID = input;
    a->wstrPath = path;
    a->wstrThumbnailPath = thumbnail;
    return a;
}

std::shared_ptr<SceneCommonDefine::tagEffectItem> effect(int id) {
    auto e = std::make_shared<SceneCommonDefine::tagEffectItem>();
    e->effect.iID = id;
    e->name = L"Effect " + std::to_wstring(id);
    return e;
}

std::shared_ptr<SceneCommonDefine::tagTransItem> trans(int id, const std::wstring& thumbnail) {
    auto t = std::make_shared<SceneCommonDefine::tagTransItem>();
    t->transID = id;
    t->thumbnailPath = thumbnail;
    return t;
}

std::shared_ptr<CameraCtrl::tagCameraSsData> snapshot(int id, const std::wstring& thumbnail, bool empty) {
    auto s = std::make_shared<CameraCtrl::tagCameraSsData>();
    s->iSsID = id;
    s->wstrThumbnailPath = thumbnail;
    s->bIsEmpty = empty;
    return s;
}

void PaneTest::SetUp() {
    vxtest::ToolkitTest::SetUp();
    ticks = std::make_unique<VXTickSource>();
    window.reset(vxtest::exposedWindow(559, 1068));
    // The window owns the pane as its Qt parent; the fixture only borrows the pointer.
    pane = new OptionView(nullptr, &font, window.get());
    pane->setAppEventController(&appEvents);
    pane->show();
    pane->setVideoViewManager(&views);
    pane->setOptionController(&controller);
    QApplication::processEvents();
}

void PaneTest::TearDown() {
    // Deleting the window deletes the pane too, and the tick source goes after it so that it
    // outlives the pane.
    window.reset();
    pane = nullptr;
    ticks.reset();
    vxtest::ToolkitTest::TearDown();
}

std::wstring PaneTest::picture(const QString& name, QColor colour) {
    const QString path = QString::fromStdString(tempRoot.sys(("/" + name).toStdString()).string());
    QImage img(320, 180, QImage::Format_RGB32);
    img.fill(colour);
    // Qt picks the file format from the suffix, so the name needs an image suffix.
    img.save(path);
    return path.toStdWString();
}

void PaneTest::tap(int row, QPoint at) {
    VXOptionItemWidget* item = pane->shownItem(row);
    emit pane->getScrollList()->widgetItemPressed(item, at, pane->getScrollList());
    emit pane->getScrollList()->widgetItemReleased(item, at, pane->getScrollList());
    QApplication::processEvents();
}

void PaneTest::hold(int row, QPoint at) {
    VXOptionItemWidget* item = pane->shownItem(row);
    emit pane->getScrollList()->widgetItemPressed(item, at, pane->getScrollList());
    // No release follows, so the press stays open while the test looks for a menu with openMenu.
    emit pane->getScrollList()->widgetItemLongHold(item, at, pane->getScrollList());
    QApplication::processEvents();
}

// Returns the first visible menu of types 0 to 6, or null when none is open, which choose reports
// as a failure.
OptionMenu* PaneTest::openMenu() const {
    for (int t = 0; t < 7; ++t)
        if (pane->getMenu(t)->isVisible())
            return pane->getMenu(t);
    return nullptr;
}

void PaneTest::choose(OptionMenu* menu, int entry) {
    ASSERT_NE(menu, nullptr);
    // An entry out of range yields null here, not a crash. Separators count as entries.
    QAction* a = menu->actions().value(entry);
    ASSERT_NE(a, nullptr);
    menu->hide();
    emit menu->triggered(a);
    QApplication::processEvents();
}

} // namespace optionstest
