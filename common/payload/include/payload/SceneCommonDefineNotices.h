// Change notices of the current project's title, logo, input and AUX lists: what the file, source
// and system-setup services tell the data registry, and what the registry hands on to the list
// manager services, which relay the records to the panels unchanged.
#pragma once

#include <cstdint>
#include <string>

// The list that received new items (added sources).
enum emSourceType : int32_t {
    SourceType_None = 0,
    SourceType_Logo1 = 1,
    SourceType_Logo2 = 2,
    SourceType_Title1 = 3,
    SourceType_Title2 = 4,
    SourceType_Input = 5,
    SourceType_Aux = 6,
};

namespace SceneCommonDefine {

// Edited, deleted or replaced items of one list: the panels take `count` 32-bit ids from the block.
struct tagCreateNewEditInfo {
    void* itemIDs = nullptr;
    int32_t count = 0;
    int32_t dataSize = 0; // bytes in itemIDs: 4 times count
};

// An input's new name, for the list named by listType: 1 inputs, 2 AUX sources, 3 title list 1,
// 4 title list 2.
struct tagSystemModifyInputName {
    int32_t portNo = -1;
    std::wstring name;
    int32_t listType = 0;
};

// An input port's new connector setting.
struct tagSystemModifyConnect {
    int32_t portNo = -1;
    int32_t connector = -1;
};

// The camera now assigned to an input port (1 to 7; other values: none).
struct tagSystemRemoteControl {
    int32_t portNo = -1;
    int32_t remoteControl = 0;
    int32_t option = 0;
};

} // namespace SceneCommonDefine
