// The back-end factory's tables: the interfaces it serves on its endpoint (in the order their services
// are made), the worker-service interfaces it calls, and the in-process command receivers. A row whose
// makers are null is skipped with a log line (the tables' own test keeps every row filled).
#pragma once

#include <ptc/Proxy.h>

#include <vector>

namespace svcipc {

// One interface served on the back-end's endpoint.
struct ServedInterface {
    long id;
    long callbackId; // 0: none
    long notifyId;   // 0: none
    const char* service;
    // The service object as a pointer to its interface (IX*), or null: the row is skipped.
    void* (*makeService)();
    // The generated adapter of the id, and the callback and notify proxies of the class ids.
    PTC::Adapter* (*makeAdapter)(long id);
    PTC::CallbackProxy* (*makeProxy)(long classId, long objectId);
};

// A proxy as the generated client stubs make it: its framework part and its interface.
struct MadeProxy {
    PTC::Proxy* proxy = nullptr;
    void* instance = nullptr;
};

// One interface of a worker service (streaming, recording, media), reached at base + identityOffset.
struct WorkerInterface {
    long id;
    long callbackId; // 0: none
    long notifyId;   // 0: none
    long identityOffset;
    const char* name;
    MadeProxy (*makeProxy)(long id);
    PTC::CallbackAdapter* (*makeAdapter)(long classId, long adapterId);
};

// An in-process command receiver: its service, adapter and local proxy.
struct LocalInterface {
    long id;
    const char* service;
    void* (*makeService)();
    PTC::Adapter* (*makeAdapter)(long id);
    MadeProxy (*makeProxy)(long id);
};

struct FactoryTables {
    std::vector<ServedInterface> served;
    std::vector<WorkerInterface> workers;
    std::vector<LocalInterface> local;
};

// The back-end's own tables.
const FactoryTables& backEndTables();

} // namespace svcipc
