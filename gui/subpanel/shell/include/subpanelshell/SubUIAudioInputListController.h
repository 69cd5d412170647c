// The audio input list's controller lives with the audio mixer views; the shell holds and feeds it.
#pragma once

#include <subpanelaudio/SubUIAudioInputListController.h>
