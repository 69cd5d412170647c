// The setup pages' narrow face of the removable devices (servicedisk) over the sub panel's disk
// controller, and their folder lister over the file manager's FileInfoFilter; installed by the main
// controller for as long as the disk controller lives.
#pragma once

class ISubDiskController;

namespace servicediskadapter {

// Installs the provider and the lister; the provider hands out one adapter of disk.
void install(ISubDiskController* disk);
// Takes the provider and the lister away again and deletes the adapter.
void remove();

} // namespace servicediskadapter
