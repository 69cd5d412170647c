// The pages the sub panel window hosts and how a view library plugs its page in.
//
// The window makes each of its fourteen pages through this table with (system font, parent). A page
// whose library has not registered a maker is a placeholder: an empty page of the page area's colour
// with its tab's name, so that every tab can be entered and the window's behaviour holds while the views
// are absent. The window drives its pages by name through their meta-objects (slots, Q_INVOKABLE
// methods and signals, with the pages' own names and argument types); a page that lacks a method is simply
// not called, and a connection whose signal or slot is missing is not made.
//
// A view library plugs its page in before the window is built (in the process entry):
//
//     SubPages::setMaker(SubPages::Camera, [](QFont* f, QWidget* p) { return new SubCamera(f, p); });
//     SubPages::setBinder(SubPages::Camera, [](QWidget* page, SubMainController* main) { ... });
//
// The binder (optional) runs when the main controller reports its initial data (signalInitSuccess),
// after the window's own hand-out, for controllers whose types the window does not know.
#pragma once

#include <QString>

#include <functional>

class QFont;
class QWidget;
class SubMainController;

namespace Ui {
// The tab codes: the tab most recently asked for (-1: none yet).
enum _emCurrentTab : int {
    TAB_NONE = -1,
    TAB_AUDIO_MIXER = 0,
    TAB_INPUT = 1,
    TAB_CAMERA = 2,
    TAB_TITLE = 3,
    TAB_LOGO = 4,
    TAB_EFFECT = 5,
    TAB_MEDIA_PLAYER = 6,
    TAB_RECORDING = 7,
    TAB_STREAMING = 8,
    TAB_FILE_MANAGER = 9,
    TAB_SYSTEM_SETUP = 10
};
} // namespace Ui

namespace SubPages {

// The pages, the eleven tab pages first in the tab records' order.
enum Page : int {
    AudioMixer = 0,
    MediaPlayer,
    Recording,
    Streaming,
    FileManager,
    SystemSetup,
    InputList,
    Camera,
    Title,
    Effect,
    Logo,
    AudioAccess,
    CameraSetup,
    TrackSetup,
    Count
};

using Maker = std::function<QWidget*(QFont* font, QWidget* parent)>;
using Binder = std::function<void(QWidget* page, SubMainController* main)>;

void setMaker(Page page, Maker maker);
void setBinder(Page page, Binder binder);
// Forgets every maker and binder (tests).
void reset();

// The registered page, or the placeholder when none is registered.
QWidget* make(Page page, QFont* font, QWidget* parent);
void bind(Page page, QWidget* widget, SubMainController* main);
// The page's class name ("AudioMixerMain", "SubCamera", ...), also the placeholder's object name.
const char* className(Page page);
// True when the widget is a placeholder page.
bool isPlaceholder(const QWidget* widget);

} // namespace SubPages
