#pragma once

#include "parameters/pari/cmsgparchangeparameter.h"
#include "ui/uici/iuiaction.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace UICSrc {

// Fills the four dealer-data parameters (284 to 287) from the first four
// non-empty lines of a text file, their bytes as they are; a missing file
// shows a box instead. UI thread.
class CUIActionFillDealerDataFromFile : public UICI::IUIAction,
                                        public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
public:
    static constexpr std::int32_t kFirstField = 284;
    static constexpr std::size_t kFieldCount = 4;
    static constexpr std::int32_t kNotFoundBox = 0;

    explicit CUIActionFillDealerDataFromFile(std::string path);
    void doAction(UICI::CUIConfirmationTokenPtr token) override;

    const std::string& getPath() const { return mPath; }
    // Takes the next bytes of the file into the fields; false once four are
    // complete.
    static bool addBytes(const char* bytes, std::size_t count, std::string& line, std::vector<std::string>& fields);
    // The part of the path after its last backslash.
    static std::string fileName(const std::string& path);

private:
    std::string mPath;
};

// Records a service: asks for a text, writes it into the first empty entry
// of the five-entry service log (478 to 482), empties the entry after it
// and resets the stitches since the last maintenance (252). UI thread.
class CUIActionResetServiceStitches : public UICI::IUIAction,
                                      public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
public:
    static constexpr std::int32_t kFirstEntry = 478;
    static constexpr std::int32_t kEntryCount = 5;
    static constexpr std::int32_t kStitchesOverMaintenance = 252;
    static constexpr std::int32_t kEditBox = 5;

    void doAction(UICI::CUIConfirmationTokenPtr token) override;
};

} // namespace UICSrc
