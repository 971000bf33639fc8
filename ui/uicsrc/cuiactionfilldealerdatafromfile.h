#pragma once

#include "parameters/pari/cmsgparchangeparameter.h"
#include "ui/uici/iuiaction.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace UICSrc {

// Fills the four dealer-data parameters (284 to 287) from the first four
// non-empty lines of a text file; a missing file shows a box instead. The
// file comes from outside: each line is cut at 255 bytes, control bytes
// other than the line ends are dropped and nothing past 4096 bytes is read.
// UI thread.
class CUIActionFillDealerDataFromFile : public UICI::IUIAction,
                                        public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
public:
    static constexpr std::int32_t kFirstField = 284;
    static constexpr std::size_t kFieldCount = 4;
    static constexpr std::size_t kMaxFieldLength = 255;
    static constexpr std::size_t kMaxFileBytes = 4096;
    static constexpr std::int32_t kNotFoundBox = 0;

    explicit CUIActionFillDealerDataFromFile(std::string path);
    void doAction(UICI::CUIConfirmationTokenPtr token) override;

    const std::string& getPath() const { return mPath; }
    // The fields of the file's bytes, at most four.
    static std::vector<std::string> parseFields(const std::string& bytes);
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
