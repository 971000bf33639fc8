#pragma once

#include "parameters/pdu/ctableobject.h"

#include <cstdint>
#include <string>
#include <vector>

namespace PDU {

// Pairs of a target value and the setting to use for it, by ascending
// target value, stored under a class name its user chooses.
class CCorrectionTable : public SERI::IComplexType {
public:
    class CKeyValuePair : public CTableObject {
    public:
        static constexpr const char* kClassName = "KeyValuePair";

        CKeyValuePair() = default;
        CKeyValuePair(double target, double setting)
            : mTarget(target)
            , mSetting(setting)
        {
        }

        const char* getClassName() const override { return kClassName; }
        void describe(SERI::ISerContext& sink) override;

        double mTarget = 0;
        double mSetting = 0;
    };

    // An object id of 0 is a program error.
    CCorrectionTable(std::string className, std::int16_t objectId);
    ~CCorrectionTable() override { deleteAll(mPairs); }
    CCorrectionTable(const CCorrectionTable&) = delete;
    CCorrectionTable& operator=(const CCorrectionTable&) = delete;

    // The pairs read replace those held.
    void readFrom(SERI::IInputStreamer& streamer) override;
    const char* getClassName() const override { return mClassName.c_str(); }
    // "VALUE_TABLE"; marks the table loaded.
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return static_cast<std::uint16_t>(mObjectId); }
    void setObjectId(std::uint16_t id) override { mObjectId = static_cast<std::int16_t>(id); }

    bool isLoaded() const { return mLoaded; }
    // Takes the pair.
    void addPair(CKeyValuePair* pair) { mPairs.push_back(pair); }
    const std::vector<CKeyValuePair*>& getPairs() const { return mPairs; }

    // The index of the last pair whose target is not above x; -1 when none.
    std::int32_t findInterval(double x) const;
    // The pair at the index; outside the table a program error, and null.
    const CKeyValuePair* getPair(std::int32_t index) const;

private:
    bool mLoaded = false;
    std::string mClassName;
    std::int16_t mObjectId;
    std::vector<CKeyValuePair*> mPairs;
};

} // namespace PDU
