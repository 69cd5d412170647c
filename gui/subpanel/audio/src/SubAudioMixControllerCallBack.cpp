/*
 * Keeps the client ID handed to getClientID and returns it on request.
 */
#include <subpanelaudio/SubAudioMixControllerCallBack.h>

void SubAudioMixControllerCallBack::getClientID(int clientID) {
    mClientId = clientID;
}

int SubAudioMixControllerCallBack::getAudioAccessClientID() {
    return mClientId;
}
