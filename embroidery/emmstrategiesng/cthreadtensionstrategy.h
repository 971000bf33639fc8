#pragma once

#include "trace/seri/icomplextype.h"
#include "trace/seri/icomplextypefactory.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace EMMStrategiesNG {

// The tables of one thread-tension strategy: per stitch-length class and
// stitch type the thread usage and release angle, the zigzag and straight
// tension curves and the reduction factors of intermediate stitches. Every
// value comes from the stored configuration; one never read is 0.
class CThreadTensionStrategyConfig : public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "OFSStrategyConfiguration";

    CThreadTensionStrategyConfig();

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    // The value of an attribute; 0 for a name of the other kind.
    std::int32_t getInt(const std::string& name) const;
    double getDouble(const std::string& name) const;
    void setInt(const std::string& name, std::int32_t value);
    void setDouble(const std::string& name, double value);
    bool isSingleFilter() const { return mSingleFilter; }
    void setSingleFilter(bool on) { mSingleFilter = on; }

    // Whether the attribute is stored as a 32-bit integer.
    static bool isIntAttribute(const std::string& name);

private:
    std::map<std::string, std::int32_t> mInts;
    std::map<std::string, double> mDoubles;
    bool mSingleFilter = false;
    std::uint16_t mObjectId = 1;
};

// A named strategy; the calculator chooses one by draft mode and thread.
class CThreadTensionStrategy : public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "CThreadTensionStrategy";

    CThreadTensionStrategy();
    ~CThreadTensionStrategy() override;

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    const std::string& getName() const { return mName; }
    void setName(std::string name) { mName = std::move(name); }
    CThreadTensionStrategyConfig& getConfig() { return *mConfig; }

private:
    std::string mName;
    std::unique_ptr<CThreadTensionStrategyConfig> mConfig;
    std::uint16_t mObjectId = 1;
};

// Makes the calculator and its strategies by their stored class names.
class CFSStrategyFactory : public SERI::IComplexTypeFactory {
public:
    static CFSStrategyFactory& getInstance();

    // An unknown name is a program error and makes nothing.
    SERI::IComplexType* create(const char* className) override;
};

} // namespace EMMStrategiesNG
