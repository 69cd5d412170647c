// What the data registry's start-up did, group by group, for tools and logs that show it.
#pragma once

#include <string>
#include <vector>

struct DataListStartPass {
    enum Result { NotRun = -1, Failed = 0, Loaded = 1 };
    int defaultFiles = NotRun;
    int libraries = NotRun;
    int systemSettings = NotRun;
    int currentProject = NotRun;
    int otherProjects = NotRun;
    int currentStatus = NotRun;
};

struct DataListStartReport {
    // One pass per run of the load; a second pass follows a restore.
    std::vector<DataListStartPass> passes;
    // The folder the resources were restored from; empty when nothing was restored.
    std::string restoreSource;
    // The folder the previous resources were moved to by the restore.
    std::string movedAside;
};

// The report of the process's registry (empty before its first start-up).
DataListStartReport getDataListStartReport();
