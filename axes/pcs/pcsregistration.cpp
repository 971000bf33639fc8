/*
 * Creates one object of each strategy class and hands it to the process-wide registry, guarded so
 * that repeated calls add nothing.
 */
#include "axes/pcs/pcsregistration.h"

#include "axes/pcs/cpcsstrategies.h"
#include "axes/pcs/cpcsstrategyregistry.h"

#include <mutex>

namespace PCS {

namespace {

    // A new strategy is held once here and once by the set; leaving the function drops ours and
    // takes the count from 2 to 1.
    template <class T, class Register> void registerOne(const char* name, Register reg)
    {
        // The set holds the only reference once ours is dropped.
        MMU::CRcPtr<T> strategy(new T());
        (CPCSStrategyRegistry::getInstance().*reg)(name, strategy.get());
    }

} // namespace

void registerStrategies()
{
    // The flag outlasts the registry's contents: after clear(), another call does not fill it
    // again. Concurrent callers wait until the first has finished.
    static std::once_flag once;
    std::call_once(once, [] {
        using R = CPCSStrategyRegistry;
        registerOne<CPCSFabricThicknessStratConstant>("Constant", &R::registerFabricThickness);
        registerOne<CPCSFabricThicknessStratFloating>("Floating", &R::registerFabricThickness);
        registerOne<CPCSFabricThicknessStratRegulation>("Regulation", &R::registerFabricThickness);
        registerOne<CPCSPressureControllerStratConstant>("Constant", &R::registerPressureController);
        registerOne<CPCSPressureControllerStratFloating>("Floating", &R::registerPressureController);
        registerOne<CPCSPressureControllerStratRegulation>("Regulation", &R::registerPressureController);
        registerOne<CPCSPressureSettingStratConstant>("Constant", &R::registerPressureSetting);
        registerOne<CPCSPressureSettingStratFloating>("Floating", &R::registerPressureSetting);
        registerOne<CPCSPressureSettingStratRegulation>("Regulation", &R::registerPressureSetting);
    });
}

} // namespace PCS
