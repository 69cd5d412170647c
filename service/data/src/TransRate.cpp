// The transition rates of the system setup as every reader uses them.
#include <svcdata/ISystemSetup.h>

namespace svcdata {

TransRate transRate(ISystemSetup& setup, int entry) {
    static const TransRate kFactory[3] = {{1, 0}, {1, 5}, {2, 0}};
    TransRate r;
    switch (entry) {
    case 1:
        r = {setup.getMiddleRateFront(), setup.getMiddleRateBack()};
        break;
    case 2:
        r = {setup.getRightRateFront(), setup.getRightRateBack()};
        break;
    default:
        entry = 0;
        r = {setup.getLeftRateFront(), setup.getLeftRateBack()};
        break;
    }
    if (r.whole < 0 || r.tenths < 0 || r.tenths > 9)
        return kFactory[entry];
    return r;
}

} // namespace svcdata
