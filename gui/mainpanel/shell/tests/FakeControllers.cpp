/*
 * Backs the static accessors of both controller interfaces with two plain pointers that a test
 * sets; clearing forgets the pointer and deletes nothing.
 */
#include "FakeControllers.h"

namespace shelltest {
FakeMainController* gFakeMain = nullptr;
FakeNextController* gFakeNext = nullptr;
} // namespace shelltest

IMainController* IMainController::getInstance() {
    return shelltest::gFakeMain;
}

void IMainController::clearInstance() {
    shelltest::gFakeMain = nullptr;
}

INextController* INextController::getInstance() {
    return shelltest::gFakeNext;
}

void INextController::clearInstance() {
    shelltest::gFakeNext = nullptr;
}
