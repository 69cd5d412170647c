/*
 * Makes the main panel's service stubs and the adapters through which those services call back,
 * letting through only ids listed in two fixed tables. VXStubFactory does the actual creation;
 * this class adds the panel's offset and the filtering. An unlisted id yields no object.
 */
#include <mainpanelshell/MainPanelFactory.h>

#include <cmnfw/ILogManager.h>

#include <algorithm>
#include <iterator>

#include <syslog.h>

namespace {

const char* const kModule = "MainPanelFactory";

// The services the main panel calls.
constexpr long kServiceIds[] = {1,  4,  7,  9,  11, 13,  16,  18,  21,  24,  27,  29,  31, 33, 36,
                                41, 43, 46, 48, 53, 59,  65,  68,  71,  74,  76,  79,  81, 87, 90,
                                92, 94, 95, 97, 99, 105, 110, 112, 114, 117, 119, 122, 124};

// The callback and notify interfaces those services call the panel back on.
constexpr long kAdapterIds[] = {2,  3,  5,  6,   8,   10,  12,  14,  15,  17,  19,  20,  22,  23,  25,  26,
                                28, 30, 32, 34,  35,  37,  38,  42,  44,  45,  47,  49,  50,  54,  55,  60,
                                61, 66, 67, 69,  70,  72,  73,  75,  77,  78,  80,  82,  83,  88,  89,  91,
                                93, 96, 98, 100, 101, 106, 111, 113, 115, 116, 118, 120, 121, 123, 125, 126};

// Adding or removing an id means changing the count here too, so a slip in a table stops the
// build.
static_assert(std::size(kServiceIds) == 43, "43 service stubs");
static_assert(std::size(kAdapterIds) == 64, "64 adapters");

template <std::size_t N> bool inTable(const long (&table)[N], long id) {
    return std::find(std::begin(table), std::end(table), id) != std::end(table);
}

} // namespace

MainPanelFactory::MainPanelFactory() : vxstubs::VXStubFactory(vxstubs::kMainPanelOffset) {}

MainPanelFactory::~MainPanelFactory() = default;

bool MainPanelFactory::isServiceId(long id) {
    return inTable(kServiceIds, id);
}

bool MainPanelFactory::isAdapterId(long id) {
    return inTable(kAdapterIds, id);
}

bool MainPanelFactory::initialize() {
    if (VXStubFactory::initialize())
        return true;
    LOG_EVENT(LOG_ERR, kModule, 301, "[MainPanelFactory][initialize] the panel's endpoint %ld is not open",
              ownIdentity());
    return false;
}

void MainPanelFactory::createInstance(long id, void** out) {
    if (!out || !isServiceId(id))
        return;
    void* made = nullptr;
    VXStubFactory::createInstance(id, &made);
    // The caller's pointer is written only on success, so it has to be set to null first and
    // tested afterwards, as MainMessageController::initialize does.
    if (made)
        *out = made;
}

PTC::IAdapterBase* MainPanelFactory::createAdapter(long id, PTC::IReceiver* receiver, void* target) {
    // The two tables are checked separately: 65 is a service id and is refused here, while 66 is
    // an adapter id and goes on to the base class.
    if (!isAdapterId(id))
        return nullptr;
    return VXStubFactory::createAdapter(id, receiver, target);
}

PTC::IProxyBase* MainPanelFactory::createProxy(long, long, long) {
    return nullptr;
}
