/*
 * Keeps a process-wide table with one slot per page, each holding a maker that builds the page's
 * widget and a binder that joins it to the main controller. The setters fill the slots, make reads
 * the maker when a page is wanted, and bind runs the binder on the finished widget. A maker has to
 * be in its slot before make is called for that page, since a widget already handed out is not
 * replaced. Pages without a usable maker get a grey placeholder, which for the file manager also
 * offers a way to the titler.
 */
#include <subpanelwindow/SubPages.h>

#include "SubPlaceholderPage.h"

#include <subpanelshell/SubFileManagerControllers.h>

#include <cmnfw/ILogManager.h>

#include <vxtoolkit/VXButtons.h>

#include <QFont>
#include <QLabel>

namespace SubPages {
namespace {
// Either member may be empty: no maker means a placeholder, no binder means bind does nothing.
struct Plug {
    Maker maker;
    Binder binder;
};
Plug gPlugs[Count];

// Indexed by Page, like kTitles below, so both lists must keep the enum's order. A missing entry
// would leave a null pointer at the end.
const char* const kClassNames[Count] = {
    "AudioMixerMain",    "SubMediaPlayerWidget", "SubRecordingMain", "SubStreamingMain", "SubFileManagerMain",
    "SysSetupMainPanel", "AudioInputListMain",   "SubCamera",        "TitleUI",          "SubEffectMain",
    "SubLogoMain",       "AudioAccessMain",      "SubCameraSetup",   "SubTrackSetup"};
const char* const kTitles[Count] = {"Audio Mixer",  "Media Player",  "Recording", "Streaming",
                                    "File Manager", "System Setup",  "Input",     "Camera",
                                    "Title",        "Effect",        "Logo",      "Audio Access",
                                    "Camera Setup", "Tracking Setup"};
} // namespace

void setMaker(Page page, Maker maker) {
    // Count itself is refused too, as it is one past the last slot.
    if (page >= 0 && page < Count)
        gPlugs[page].maker = std::move(maker);
}

void setBinder(Page page, Binder binder) {
    if (page >= 0 && page < Count)
        gPlugs[page].binder = std::move(binder);
}

void reset() {
    // Assigning an empty Plug destroys the stored callables with whatever they captured. Widgets
    // already made stay as they are.
    for (Plug& plug : gPlugs)
        plug = Plug{};
}

const char* className(Page page) {
    return page >= 0 && page < Count ? kClassNames[page] : "";
}

QWidget* make(Page page, QFont* font, QWidget* parent) {
    if (page < 0 || page >= Count)
        return nullptr;
    // A maker that returns null falls through to the placeholder, so a page in range still gets a
    // widget.
    if (gPlugs[page].maker)
        if (QWidget* widget = gPlugs[page].maker(font, parent))
            return widget;
    return new SubPlaceholderPage(page, kTitles[page], font, parent);
}

void bind(Page page, QWidget* widget, SubMainController* main) {
    // main is passed on unchecked, so a binder has to cope with null itself.
    if (page >= 0 && page < Count && widget && gPlugs[page].binder)
        gPlugs[page].binder(widget, main);
}

bool isPlaceholder(const QWidget* widget) {
    return qobject_cast<const SubPlaceholderPage*>(widget) != nullptr;
}

} // namespace SubPages

SubPlaceholderPage::SubPlaceholderPage(SubPages::Page page, const char* title, QFont* font, QWidget* parent)
    : QWidget(parent), mPage(page) {
    // The placeholder takes the object name listed for the real view: for Camera it is
    // "SubCamera".
    setObjectName(SubPages::className(page));
    mLabel = new QLabel(this);
    mLabel->setObjectName("PlaceholderTitle");
    mLabel->setAlignment(Qt::AlignCenter);
    mLabel->setStyleSheet("color: rgb(120, 120, 120);");
    if (font)
        mLabel->setFont(*font);
    mLabel->setText(tr(title));
    // The file manager's go-to-titler button: the path to the titler until the file manager page lands.
    if (page == SubPages::FileManager) {
        mTitlerButton = new VXPushbutton("SubButtons:Button_48_Rest_Left:Button_48_Rest_Center:Button_48_"
                                         "Rest_Right:Button_48_Pressed_Left:"
                                         "Button_48_Pressed_Center:Button_48_Pressed_Right:Button_48_"
                                         "Disabled_Left:Button_48_Disabled_Center:"
                                         "Button_48_Disabled_Right",
                                         this);
        mTitlerButton->setObjectName("GotoTitlerButton");
        if (font)
            mTitlerButton->setFont(*font);
        mTitlerButton->setText(tr("Titler"));
        // Fixed place, untouched by resizeEvent. Created after the label under the same parent,
        // the button lies above it and receives the touches.
        mTitlerButton->setGeometry(1024, 620, 200, 48);
        connect(mTitlerButton, &VidodEventButton::signalReleased, this, &SubPlaceholderPage::slotGotoTitler);
    }
}

void SubPlaceholderPage::resizeEvent(QResizeEvent*) {
    mLabel->setGeometry(0, 0, width(), height());
}

void SubPlaceholderPage::slotGotoTitler(bool isReleaseOutSide) {
    // Sliding off the button before letting go cancels the tap.
    if (isReleaseOutSide)
        return;
    ISubExplorerController::getInstance()->showTitler();
    LOG_USER_OPERATE("File Manager-Explorer", 200, "Tap Go To Titler Button");
}
