#pragma once

#include "trace/seri/ccreatorrecord.h"
#include "trace/seri/icomplextypefactory.h"

#include <map>
#include <mutex>
#include <string>

namespace SERI {

// The process-wide registry of creators for serialisable classes.
class CGlobalFactory : public IComplexTypeFactory {
public:
    static CGlobalFactory& getInstance();

    // The first registration of a name stays; a second one asserts.
    void registerCreator(const char* className, TComplexTypeCreator creator);

    // Unknown names give nullptr and an Error trace; the caller treats
    // that as a format error of the data it is reading.
    IComplexType* create(const char* className) override;

    bool isRegistered(const char* className) const;

private:
    CGlobalFactory() = default;

    // Guarded: one registration (the element-tree packer) can come after
    // the other threads have started.
    mutable std::mutex mGuard;
    std::map<std::string, TComplexTypeCreator> mRegistry;
};

// Registration helper: asserts that a creator is given.
void registerClass(const char* className, TComplexTypeCreator creator);

// Creator for a default-constructible class.
template <class T> IComplexType* createInstance() { return new T(); }

} // namespace SERI
