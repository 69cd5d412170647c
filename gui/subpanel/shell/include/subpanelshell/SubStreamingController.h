// The streaming page's controller lives with the streaming views (gui/subpanel/streaming); the shell
// makes it and hands it the factory.
#pragma once

#include <subpanelstreaming/SubStreamingController.h>
