// The media player page's controllers live with the media player views; the shell, the window, the audio
// views and the file manager receivers reach them through this name.
#pragma once

#include <subpanelmediaplayer/SubMediaPlayerController.h>
