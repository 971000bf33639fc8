#pragma once

#include "trace/seri/icomplextype.h"
#include "trace/seri/icomplextypefactory.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace CCV {

// One condition set of the configuration: its item names in test order.
class CConditionSetDescriptor : public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "ConditionSet";

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return 1; }
    void setObjectId(std::uint16_t) override {}
    std::int32_t getVersion() const override { return 0; }
    void setVersion(std::int32_t) override {}

    // The ids of the names that are items, in order; built on first use
    // (and again while it comes out empty).
    const std::vector<std::int32_t>& getConditionItemIds();

    std::vector<std::string> mConditions;

private:
    std::vector<std::int32_t> mItemIds;
};

// The stored configuration "CCV_ConditionSets": the condition sets by name.
class CConditionSetDescriptorList : public SERI::IComplexType, public SERI::IComplexTypeFactory {
public:
    static constexpr const char* kClassName = "CCV_ConditionSets";

    CConditionSetDescriptorList() = default;
    ~CConditionSetDescriptorList() override;
    CConditionSetDescriptorList(const CConditionSetDescriptorList&) = delete;
    CConditionSetDescriptorList& operator=(const CConditionSetDescriptorList&) = delete;

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return 1; }
    void setObjectId(std::uint16_t) override {}
    std::int32_t getVersion() const override { return 0; }
    void setVersion(std::int32_t) override {}

    // Set descriptors only; anything else is stored data of the wrong kind.
    SERI::IComplexType* create(const char* className) override;

    // Exact name; null when the set is not configured.
    CConditionSetDescriptor* find(const std::string& name) const;
    // Every item name must be an item other than "UNDEFINED"; each bad name
    // is traced, and all sets are gone through.
    bool validate() const;

    // Takes the descriptor.
    void add(const std::string& name, CConditionSetDescriptor* descriptor);
    void clear();

private:
    std::map<std::string, CConditionSetDescriptor*> mConditionSets;
};

} // namespace CCV
