/*
 * Binds the keys of one macro table to their members, so that reading, writing and the check for
 * missing keys share one list. describe offers each key to the streamer as an attribute that marks
 * its slot in mRead when the record holds it; load clears those marks, reads, and then reports the
 * unmarked keys that have no default.
 */
#include "swc/swc/cswcconfiguration.h"

#include "persistence/plai/ipersistencemgr.h"
#include "swc/swc/swctrace.h"
#include "trace/seri/isercontext.h"
#include "trace/seri/isimpleattribute.h"
#include "trace/seri/serivalue.h"
#include "trace/tcsi/tracetypes.h"

namespace SWC {

namespace {

    // A key of the record; notes that the record held it. Every key may be
    // left out: it keeps its value.
    template <class T> class CKeyAttribute : public SERI::ISimpleAttribute {
    public:
        CKeyAttribute(const char* name, T* member, bool* read)
            : ISimpleAttribute(name)
            , mMember(member)
            , mRead(read)
        {
        }

        void readValue(SERI::IInputStreamer& streamer) override
        {
            SERI::readTyped(streamer, mMember);
            *mRead = true;
        }
        void writeValue(SERI::IOutputStreamer& streamer) override { SERI::writeTyped(streamer, *mMember); }
        // The copy points at the same member and the same mark, so a read through it still fills
        // the configuration.
        SERI::ISimpleAttribute* clone() const override { return new CKeyAttribute(getName(), mMember, mRead); }
        bool isMandatory() const override { return false; }

    private:
        T* mMember;
        bool* mRead;
    };

    struct CKeyInfo {
        const char* name;
        bool hasDefault;
    };

#define ZEL_SWC_INFO(type, name, value) { #name, true },
#define ZEL_SWC_INFO_NONE(type, name) { #name, false },
    constexpr CKeyInfo kKeys[] = { ZEL_SWC_CONFIGURATION_KEYS(ZEL_SWC_INFO, ZEL_SWC_INFO_NONE) };
#undef ZEL_SWC_INFO
#undef ZEL_SWC_INFO_NONE

    // reportMissingKeys runs one index over kKeys and mRead, so both must have one entry per key.
    static_assert(sizeof(kKeys) / sizeof(kKeys[0]) == CSwcConfiguration::kKeyCount);

} // namespace

void CSwcConfiguration::describe(SERI::ISerContext& sink)
{
    // Counts in table order, which is also the order of kKeys; that keeps slot i of mRead and name
    // i together.
    std::size_t index = 0;
#define ZEL_SWC_DESCRIBE(type, name, ...)                                                                              \
    {                                                                                                                  \
        CKeyAttribute<type> attribute(#name, &m##name, &mRead[index++]);                                               \
        sink.addSimpleAttribute(attribute);                                                                            \
    }
    ZEL_SWC_CONFIGURATION_KEYS(ZEL_SWC_DESCRIBE, ZEL_SWC_DESCRIBE)
#undef ZEL_SWC_DESCRIBE
}

bool CSwcConfiguration::load(PLAI::IPersistenceMGR* persistence)
{
    if (persistence == nullptr)
        return false;
    // Otherwise marks from an earlier load would hide keys that this record lacks.
    forgetReadKeys();
    if (!persistence->loadObject(*this))
        return false;
    reportMissingKeys();
    return true;
}

void CSwcConfiguration::forgetReadKeys() { mRead.fill(false); }

std::vector<std::string> CSwcConfiguration::reportMissingKeys() const
{
    std::vector<std::string> missing;
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        // A missing key that has a default is passed over silently.
        if (kKeys[i].hasDefault || mRead[i])
            continue;
        missing.emplace_back(kKeys[i].name);
        traceText(TCSI::eTraceError,
            std::string("CSwcConfiguration: the stored record lacks ") + kKeys[i].name + ", 0 taken");
    }
    return missing;
}

} // namespace SWC
