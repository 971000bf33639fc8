#pragma once

#include "trace/seri/icomplextype.h"
#include "trace/seri/icomplextypefactory.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ASL {

class CVsrVersions;

// One released application firmware and the bootloader version and
// hardware revision it is made for; each revision as "01.05".
class CVsrVersionElement : public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "ASL::CVsrVersionElement";

    CVsrVersionElement() = default;
    CVsrVersionElement(std::string hardware, std::string bootloader, std::string application)
        : mVSRHardwarerevision(std::move(hardware))
        , mVSRBootloaderrevision(std::move(bootloader))
        , mVSRApplicationrevision(std::move(application))
    {
    }

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    std::string mVSRHardwarerevision;
    std::string mVSRBootloaderrevision;
    std::string mVSRApplicationrevision;

private:
    std::uint16_t mObjectId = 0;
};

// The stored table ("VsrUpdateTable") of the foot's firmware releases:
// decides whether the attached foot needs an update and names its file.
class CUpdateTable : public SERI::IComplexType, public SERI::IComplexTypeFactory {
public:
    static constexpr const char* kClassName = "VsrUpdateTable";

    explicit CUpdateTable(CVsrVersions* versions);
    ~CUpdateTable() override;
    CUpdateTable(const CUpdateTable&) = delete;
    CUpdateTable& operator=(const CUpdateTable&) = delete;

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }
    SERI::IComplexType* create(const char* className) override;

    // Forced, the first element that fits the foot's bootloader and
    // hardware is taken even when it is not newer.
    bool checkUpdate(bool force);
    void clearVersions();
    // Through the persistence manager into this instance.
    bool load();

    const std::string& getUpdateFileName() const { return mUpdateFileName; }
    // The collection owns what is added.
    void addVersion(CVsrVersionElement* element) { mVersions.push_back(element); }
    const std::vector<CVsrVersionElement*>& getVersions() const { return mVersions; }

    // "01.05" gives 105, the foot's "0105" as well; leading digits only,
    // none gives 0.
    static std::int32_t tableNumber(const std::string& text);
    static std::int32_t footNumber(const std::string& text);

    std::string mDate;
    std::string mUpdatetablerevision;

private:
    CVsrVersions* mFootVersions;
    std::string mUpdateFileName;
    std::vector<CVsrVersionElement*> mVersions;
    std::uint16_t mObjectId = 1;
};

} // namespace ASL
