// The process's source and media-file callbacks while their controllers are not built: there are none
// (the tests put in their fakes).
#include <mainpanellists/ListControllers.h>

#ifndef MAINPANEL_LISTS_HAVE_SOURCE_CALLBACK
IMainSourceManagerCallBack* IMainSourceManagerCallBack::getInstance() {
    return nullptr;
}
#endif
#ifndef MAINPANEL_LISTS_HAVE_MEDIA_CALLBACK
IMainMediaFileManagerCallBack* IMainMediaFileManagerCallBack::getInstance() {
    return nullptr;
}
#endif
