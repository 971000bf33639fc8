#pragma once

#include <cstdint>

#include "frame/thm/cconfigurationitem.h"
#include "trace/seri/icomplextype.h"
#include "trace/seri/icomplextypefactory.h"

namespace THM {

// A thread configuration entry as the file holds it (class
// "THM::ConfigurationItem"): priority, sharing wish, stack size and event
// queue size, read as mandatory simple attributes in that order. The
// sharing wish is never kept.
class CFileConfigurationItem : public CConfigurationItem, public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "THM::ConfigurationItem";
    // Far above what any thread is given; the event queue is allocated at
    // its full size when the thread is made, so only a damaged file goes
    // beyond them.
    static constexpr std::uint32_t kMaxEventQueueSize = 100000;
    static constexpr std::uint32_t kMaxStackSize = 256u * 1024u * 1024u;

    // Before its attributes are read: all 0, not shareable, from the file.
    CFileConfigurationItem();

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    // Called once the attributes are read.
    void dropSharingWish() { mShareable = false; }
    // The name of the first value beyond its limit, or null.
    const char* findValueBeyondLimit() const;
    // For writing an entry that was made from defaults.
    void assignFrom(const CConfigurationItem& item);

private:
    std::uint16_t mObjectId = 0;
};

// The object of the thread configuration file (class
// "ThreadOwnerConfiguration"): the collection "SubsystemConfiguration" of
// the thread manager's map, one element per entry with the owner's or
// thread's name as "Key" and the entry as "Value". It also creates the
// entries while reading, and nothing else.
class CConfigurationLoader : public SERI::IComplexType, public SERI::IComplexTypeFactory {
public:
    static constexpr const char* kClassName = "ThreadOwnerConfiguration";
    static constexpr const char* kCollectionName = "SubsystemConfiguration";
    static constexpr const char* kFolder = "V:\\DesignView\\ConceptsUtilities\\THM";

    // The map must be given (a failed assertion otherwise).
    explicit CConfigurationLoader(CConfigurationMap* map);

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    // Entries only; any other class is refused (the reader reports the
    // file as malformed).
    SERI::IComplexType* create(const char* className) override;

    // Reads "ThreadOwnerData.xml" of the configuration folder into the map
    // (the thread manager's configuration reader). False when the file
    // cannot be read; a malformed file keeps what could be read.
    static bool readConfigurationFile(CConfigurationMap& map);

private:
    CConfigurationMap* mMap;
    std::uint16_t mObjectId = 0;
};

} // namespace THM
