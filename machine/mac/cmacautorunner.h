#pragma once

#include "trace/seri/icomplextype.h"

#include <cstdint>
#include <string>

namespace MAC {

// The autorun file of the PC card: the start mode by name and a script to
// run at start.
class CMACAutorunner : public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "autorunner";
    static constexpr const char* kFileName = "PC_CARD\\AppData\\autorun.xml";

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }
    std::int32_t getVersion() const override { return 0; }
    void setVersion(std::int32_t) override {}

    // False when the file does not open or the object does not read.
    bool load();
    // Both names valid (an empty SubMode is Idle); unknown names are traced.
    bool getMode(std::int32_t& runMode, std::int32_t& subMode) const;
    // Starts the script it names, which runs to its end on its own; false
    // without a script or when it does not load.
    bool runScript() const;

    std::string mMainMode;
    std::string mSubMode;
    std::string mScript;

private:
    std::uint16_t mObjectId = 1;
};

} // namespace MAC
