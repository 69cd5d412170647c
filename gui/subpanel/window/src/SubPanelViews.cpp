/*
 * Fills the page table with the real views, so that the window gets them where it would otherwise
 * get placeholders. Registration builds no page: each maker runs when its page is made, and a
 * binder runs later, once the page and the main controller both exist. Recording and Streaming
 * receive their controllers and the system language through their binders, and Media Player has a
 * binder of its own. The file manager's links to the player, the project list and the import view
 * are set here as well.
 */
#include <subpanelwindow/SubPanelViews.h>

#include <subpanelwindow/SubPages.h>

#include <subpanelaudio/AudioAccessMain.h>
#include <subpanelaudio/AudioInputListMain.h>
#include <subpanelaudio/AudioMixerMain.h>
#include <subpanelcamera/SubCamera.h>
#include <subpanelcamera/SubCameraSetup.h>
#include <subpanelcamera/SubTrackSetup.h>
#include <subpanelfilemanager/FileManagerExplorerWidget.h>
#include <subpanelfilemanager/FileManagerImportWidget.h>
#include <subpanelfilemanager/SubFileManagerMain.h>
#include <subpanelfx/SubEffectMain.h>
#include <subpanelfx/SubLogoMain.h>
#include <subpanelfx/TitleUI.h>
#include <subpanelmediaplayer/SubMediaPlayerController.h>
#include <subpanelmediaplayer/SubMediaPlayerWidget.h>
#include <subpanelrecording/SubRecordingMain.h>
#include <subpanelsetup/SysBasicControllers.h>
#include <subpanelsetup/SysProjectController.h>
#include <subpanelsetup/SysSetupMainPanel.h>
#include <subpanelshell/SubMainController.h>
#include <subpanelstreaming/SubStreamingMain.h>

namespace SubPanelViews {

// Has to run before the window makes its pages, because the makers are read at that moment.
// Running it again just overwrites the same slots; the lambdas capture nothing, so they can
// outlive any window.
void registerPages() {
    SubPages::setMaker(SubPages::AudioMixer, [](QFont* f, QWidget* p) { return new AudioMixerMain(f, p); });
    SubPages::setMaker(SubPages::InputList,
                       [](QFont* f, QWidget* p) { return new AudioInputListMain(f, p); });
    SubPages::setMaker(SubPages::AudioAccess, [](QFont* f, QWidget* p) { return new AudioAccessMain(f, p); });
    SubPages::setMaker(SubPages::Camera, [](QFont* f, QWidget* p) { return new SubCamera(f, p); });
    SubPages::setMaker(SubPages::CameraSetup, [](QFont* f, QWidget* p) { return new SubCameraSetup(f, p); });
    SubPages::setMaker(SubPages::TrackSetup, [](QFont* f, QWidget* p) { return new SubTrackSetup(f, p); });
    SubPages::setMaker(SubPages::Title, [](QFont* f, QWidget* p) { return new TitleUI(f, p); });
    SubPages::setMaker(SubPages::Effect, [](QFont* f, QWidget* p) { return new SubEffectMain(f, p); });
    SubPages::setMaker(SubPages::Logo, [](QFont* f, QWidget* p) { return new SubLogoMain(f, p); });
    SubPages::setMaker(SubPages::Recording, [](QFont* f, QWidget* p) { return new SubRecordingMain(f, p); });
    SubPages::setBinder(SubPages::Recording, [](QWidget* page, SubMainController* main) {
        // The cast gives null for a placeholder or another widget type, and the binder then leaves
        // the page alone.
        auto* recording = qobject_cast<SubRecordingMain*>(page);
        if (!recording || !main)
            return;
        recording->loadRecordingController(main->getISubRecordingControllerInstance());
        // The tab's catalogue follows the system language, after the window's own.
        QObject::connect(main, &SubMainController::signalsChangeSystemLanguage, recording,
                         &SubRecordingMain::setSystemLanguage, Qt::UniqueConnection);
        // The connection only reports later changes, so the language already in force is applied
        // once by hand.
        if (ISysLanguageController* languages = ISysLanguageController::getInstance())
            recording->setSystemLanguage(languages->getSystemLanguage());
    });
    SubPages::setMaker(SubPages::Streaming, [](QFont* f, QWidget* p) { return new SubStreamingMain(f, p); });
    SubPages::setBinder(SubPages::Streaming, [](QWidget* page, SubMainController* main) {
        auto* streaming = qobject_cast<SubStreamingMain*>(page);
        if (!streaming || !main)
            return;
        streaming->loadStreamingController(main->getISubStreamingControllerInstance());
        // Naming streaming as the context object ends the connection when the page is destroyed,
        // so the captured pointer is not used after that.
        QObject::connect(
            main, &SubMainController::signalsChangeSystemLanguage, streaming,
            [streaming](SystemSetupDef::emSystemLanguageType l) { streaming->setSystemLanguage(l); });
        // As for Recording, the current language is fetched once because the signal only tells of
        // changes to come.
        if (ISysLanguageController* languages = ISysLanguageController::getInstance())
            streaming->setSystemLanguage(languages->getSystemLanguage());
    });
    SubPages::setMaker(SubPages::MediaPlayer,
                       [](QFont* f, QWidget* p) { return new SubMediaPlayerWidget(f, p); });
    SubPages::setBinder(SubPages::MediaPlayer, &SubMediaPlayerWidget::bindToMain);
    // An entry deleted on the Explorer closes it in the media player when it is open there, and leaves
    // the project page's list when it is a project.
    FileManagerExplorerWidget::setDeletedHooks(
        {[](FileManagerDefine::_emINFO_TYPE category, const std::wstring& name, bool folder) {
             // A null player means there is nothing to close, and the deletion goes on without it.
             if (ISubMediaPlayerController* player = ISubMediaPlayerController::peekInstance())
                 player->deleteFile(category, name, folder);
         },
         [](FileManagerDefine::_emINFO_TYPE category, const std::wstring& name, bool) {
             // The folder flag is left unnamed because the project list is told only the category
             // and the name.
             if (ISysProjectController* projects = ISysProjectController::getInstance())
                 projects->getProjectResourceWhenDelete(category, name);
         }});
    // SubFileManagerMain gets its import view through this callable. The written return type makes
    // the lambda yield a plain QWidget pointer instead of the derived one.
    SubFileManagerMain::setImportViewMaker(
        [](QFont* f, QWidget* p) -> QWidget* { return new FileManagerImportWidget(f, p); });
    SubPages::setMaker(SubPages::FileManager,
                       [](QFont* f, QWidget* p) { return new SubFileManagerMain(f, p); });
    // No binder is set for this page, nor for the others registered with a maker alone; bind skips
    // them.
    SubPages::setMaker(SubPages::SystemSetup,
                       [](QFont* f, QWidget* p) { return new SysSetupMainPanel(f, p); });
}

} // namespace SubPanelViews
