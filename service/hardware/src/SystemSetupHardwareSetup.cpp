#include <svchardware/HardwarePeers.h>

#include <svcdata/ISystemSetup.h>

int SystemSetupHardwareSetup::getSystemFormat() {
    return mSetup ? mSetup->getSystemFormat() : 0;
}
int SystemSetupHardwareSetup::getSystemHdcp() {
    return mSetup ? mSetup->getSystemHdcp() : 0;
}
int SystemSetupHardwareSetup::getSystemOutputType(int output) {
    return mSetup ? mSetup->getSystemOutputType(output) : -1;
}
int SystemSetupHardwareSetup::getOutPutVideoFormat(int output) {
    return mSetup ? mSetup->getOutPutVideoFormat(output) : -1;
}
int SystemSetupHardwareSetup::getConnector(int input) {
    return mSetup ? mSetup->getConnector(input) : -1;
}
