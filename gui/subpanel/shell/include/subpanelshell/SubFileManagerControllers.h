// The file manager's controllers (disk, explorer, export, import), process-wide singletons that the
// shell initialises with the factory; they live with the sub panel's shared pieces.
#pragma once

#include <subpanelcommon/ISubDiskController.h>
#include <subpanelcommon/ISubExplorerController.h>
#include <subpanelcommon/ISubExportController.h>
#include <subpanelcommon/ISubImportController.h>
