#pragma once

#include "trace/seri/icomplextype.h"
#include "trace/seri/icomplextypefactory.h"

#include <cstdint>
#include <map>
#include <vector>

namespace MAC {

// The white list of run-mode changes, stored as "ModeChangeWhiteList": per
// run mode left, the run modes it may change to.
class CModeChangeRestrictor : public SERI::IComplexType, public SERI::IComplexTypeFactory {
public:
    static constexpr const char* kClassName = "ModeChangeWhiteList";

    // The run modes one run mode may change to: a non-zero ToModes[R]
    // allows run mode R.
    class CWhiteListEntry : public SERI::IComplexType {
    public:
        static constexpr const char* kClassName = "CWhiteListEntry";

        const char* getClassName() const override { return kClassName; }
        void describe(SERI::ISerContext& sink) override;
        std::uint16_t getObjectId() const override { return mObjectId; }
        void setObjectId(std::uint16_t id) override { mObjectId = id; }
        std::int32_t getVersion() const override { return 0; }
        void setVersion(std::int32_t) override {}

        std::vector<std::uint16_t> mToModes;

    private:
        std::uint16_t mObjectId = 1;
    };

    CModeChangeRestrictor() = default;
    ~CModeChangeRestrictor() override;
    CModeChangeRestrictor(const CModeChangeRestrictor&) = delete;
    CModeChangeRestrictor& operator=(const CModeChangeRestrictor&) = delete;

    // Without an entry for the run mode left, or with a target beyond its
    // list (a stored list may be short), the change is refused with an
    // Error line.
    bool isChangeAllowed(std::int32_t fromRunMode, std::int32_t toRunMode) const;

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }
    std::int32_t getVersion() const override { return 0; }
    void setVersion(std::int32_t) override {}

    // Entries only; anything else is stored data of the wrong kind: an
    // Error line and none.
    SERI::IComplexType* create(const char* className) override;

    std::map<std::uint16_t, CWhiteListEntry*>& getWhiteMap() { return mWhiteMap; }

private:
    void clear();

    std::uint16_t mObjectId = 1;
    std::map<std::uint16_t, CWhiteListEntry*> mWhiteMap;
};

} // namespace MAC
