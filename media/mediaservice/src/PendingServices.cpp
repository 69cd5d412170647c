#include "PendingServices.h"

// A registration's proxy is the service's to keep; one that is not kept is released at once.
void MediaImporterService::registerCallBack(IMediaImporterServiceCallBack* callback) {
    delete callback;
}
void MediaImporterService::registerNotify(_tagIMediaImporterServiceNotify record) {
    delete record.notify;
}
void MediaPlayerService::registerCallBack(IMediaPlayerServiceCallBack* callback) {
    delete callback;
}
void MediaPlayerService::registerNotify(_tagIMediaPlayerServiceNotify record) {
    delete record.notify;
}
