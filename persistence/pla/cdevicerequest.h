#pragma once

#include "persistence/pcc/ichildnodefactory.h"
#include "persistence/sddi/ilogicdeviceclientcb.h"

#include <cstdint>
#include <string>

namespace FSAI {
class IAbstractFactory;
}

namespace SERI {
class ISerializable;
}

namespace PLA {

// What the internal device kinds share in serving a request: the checks
// that are faults of the caller (an assertion naming the kind's source),
// the one answer every request gets, and the streams of entry files.
class CDeviceRequest {
public:
    // A request without callback is dropped.
    static bool answerable(SDDI::ILogicDeviceClientCB* callback, const char* source, int line);
    // The folder's child-node factory; none for a missing folder.
    static PCC::IChildNodeFactory* factoryOf(const PCC::CCatalogNodePtr& folder, const char* source, int line);
    static FSAI::IAbstractFactory* files(const char* source, int line);

    // The entry, else an error.
    static void answerEntry(SDDI::ILogicDeviceClientCB& callback, const PCC::CCatalogNodePtr& entry);
    // The folder, else an error.
    static void answerFolder(SDDI::ILogicDeviceClientCB& callback, const PCC::CCatalogNodePtr& folder);
    // Success, else an error.
    static void answerDone(SDDI::ILogicDeviceClientCB& callback, bool done);

    // The largest number after the stem's first place in the names of the
    // folder's children, read anew (0 without one; an empty stem reads the
    // names' leading numbers).
    static std::int32_t largestNumber(PCC::IChildNodeFactory& factory, const std::string& stem);

    // The object from or into a file (or an "archive|member") in the
    // text-file form; whether the stream stayed good.
    static bool readObject(const std::string& path, std::int32_t form, SERI::ISerializable& object);
    static bool writeObject(const std::string& path, std::int32_t form, SERI::ISerializable& object);
};

// The leading decimal number of a text, as the C library reads it; 0
// without one.
std::int32_t leadingNumber(const std::string& text);

} // namespace PLA
