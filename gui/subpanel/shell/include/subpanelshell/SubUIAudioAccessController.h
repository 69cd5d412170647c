// The audio access controller lives with the audio views; the shell holds and feeds it.
#pragma once

#include <subpanelaudio/SubUIAudioAccessController.h>
