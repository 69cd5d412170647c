// The audio setup controller, a process-wide singleton the feature controller registry owns, lives with
// the audio mixer views; the shell hands it the six setup parts.
#pragma once

#include <subpanelaudio/SubUIAudioSetupController.h>
