// The back-end's own factory tables against the system's id table: which interfaces it serves (in the
// order their services are made), the callback and notify proxies it hands registering clients, the
// worker-service interfaces it calls with their callback and notify adapters, and the in-process
// receivers, every row filled.
#include <svcipc/FactoryTables.h>

#include <fixtures/TempRoot.h>
#include <svcdata/IDataListManager.h>
#include <svcsystem/SystemSetupLinks.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Ids = std::vector<long>;

const Ids kServed = {1,  4,  7,  9,  11, 13, 16, 18, 21, 24, 27, 29, 31, 33,  36,  41,  43,  46,  48, 53,
                     59, 65, 68, 71, 74, 76, 79, 81, 87, 90, 94, 97, 99, 105, 112, 114, 119, 122, 124};
const Ids kProxies = {2,  3,  5,  6,  8,   10,  12,  14,  15,  17,  19,  20,  22,  23,  25,
                      26, 28, 30, 32, 34,  35,  37,  38,  42,  44,  45,  47,  49,  50,  54,
                      55, 60, 61, 66, 67,  69,  70,  72,  73,  75,  77,  78,  80,  82,  83,
                      88, 89, 91, 98, 100, 101, 106, 113, 115, 116, 120, 121, 123, 125, 126};
const Ids kWorkers = {51, 56, 62, 84, 102, 107};
const Ids kAdapters = {52, 57, 58, 63, 64, 85, 86, 103, 104, 108, 109};
const Ids kLocal = {9999, 10000, 10001};

void addIfSet(Ids& ids, long id) {
    if (id != 0)
        ids.push_back(id);
}

Ids sorted(Ids ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
}

TEST(BackEndTables, IdsOfEveryRoleMatchTheSystemTable) {
    const svcipc::FactoryTables& t = svcipc::backEndTables();
    Ids served, proxies, workers, adapters, local;
    for (const svcipc::ServedInterface& row : t.served) {
        served.push_back(row.id);
        addIfSet(proxies, row.callbackId);
        addIfSet(proxies, row.notifyId);
    }
    for (const svcipc::WorkerInterface& row : t.workers) {
        workers.push_back(row.id);
        addIfSet(adapters, row.callbackId);
        addIfSet(adapters, row.notifyId);
    }
    for (const svcipc::LocalInterface& row : t.local)
        local.push_back(row.id);

    // Services are made in table order.
    EXPECT_EQ(served, kServed);
    EXPECT_EQ(served.size(), 39u);
    EXPECT_EQ(sorted(proxies), kProxies);
    EXPECT_EQ(proxies.size(), 60u);
    EXPECT_EQ(sorted(workers), kWorkers);
    EXPECT_EQ(sorted(adapters), kAdapters);
    EXPECT_EQ(adapters.size(), 11u);
    EXPECT_EQ(local, kLocal);
}

TEST(BackEndTables, WorkerInterfacesLiveAtTheirServicesIdentities) {
    // Offsets from the identity base: 5 streaming, 7 recording, 8 media.
    const std::vector<std::pair<long, long>> expected = {{51, 8}, {56, 8},  {62, 8},
                                                         {84, 7}, {102, 5}, {107, 5}};
    for (const svcipc::WorkerInterface& row : svcipc::backEndTables().workers) {
        auto it =
            std::find_if(expected.begin(), expected.end(), [&](const auto& e) { return e.first == row.id; });
        ASSERT_NE(it, expected.end()) << row.id;
        EXPECT_EQ(row.identityOffset, it->second) << row.id;
    }
}

TEST(BackEndTables, EveryRowIsFilled) {
    const svcipc::FactoryTables& t = svcipc::backEndTables();
    std::vector<std::string> served, workers, local;
    for (const svcipc::ServedInterface& row : t.served) {
        if (!row.makeService || !row.makeAdapter || !row.makeProxy)
            served.push_back(row.service);
    }
    for (const svcipc::WorkerInterface& row : t.workers) {
        if (!row.makeProxy || !row.makeAdapter)
            workers.push_back(row.name);
    }
    for (const svcipc::LocalInterface& row : t.local)
        if (!row.makeService || !row.makeAdapter || !row.makeProxy)
            local.push_back(row.service);
    EXPECT_EQ(served, std::vector<std::string>{});
    EXPECT_EQ(workers, std::vector<std::string>{});
    EXPECT_EQ(local, std::vector<std::string>{});
}

// The system setup service of the back-end has a switching logic of its own over the process's
// registry (connector changes, tally and GPI outputs reach nothing without it). With no project
// loaded, unknown inputs and missing scenes give the black crosspoint and no tally ports.
TEST(BackEndTables, TheSystemSetupGetsTheSwitchingLogic) {
    testing_support::TempRootGuard root;
    svcipc::backEndTables();
    {
        SystemSetupLinks links = makeDefaultSystemSetupLinks();
        ASSERT_NE(nullptr, links.switchLogic);
        EXPECT_EQ(6, links.switchLogic->getInputXptEnum(-1));
        EXPECT_EQ(6, links.switchLogic->getInputXptEnum(12345));
        EXPECT_EQ(6, links.switchLogic->getEmbeddedInputXptEnum(nullptr));
        std::vector<int> ports;
        links.switchLogic->getInputPortIDVectorForCameraTally(ports, nullptr, 1);
        EXPECT_TRUE(ports.empty());
    }
    IDataListManager::cleanUp();
}

} // namespace
