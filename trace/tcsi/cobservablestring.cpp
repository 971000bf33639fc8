/*
 * Implements the observable text, which is listed in CObservablesAdmin from construction to
 * destruction. Setting, getting and reporting all go through mGuard; hash and name are constant
 * and need no lock.
 */
#include "trace/tcsi/cobservablestring.h"

#include "frame/bti/itypedwriter.h"
#include "trace/tcsi/cobservablesadmin.h"
#include "trace/tcsi/ctracearea.h"

namespace TCSI {

CObservableString::CObservableString(const std::string& name, const CTraceArea& area, const std::string& initial)
    : mHash(area.getHash())
    , m_name(name)
    , mValue(initial)
{
    // Last step, because a report may arrive from another thread as soon as the entry is listed.
    CObservablesAdmin::getInstance().addObservable(this);
}

CObservableString::~CObservableString() { CObservablesAdmin::getInstance().removeObservable(this); }

std::string CObservableString::setValue(const std::string& text)
{
    std::lock_guard<std::mutex> lock(mGuard);
    mValue = text;
    return mValue;
}

std::string CObservableString::getValue() const
{
    std::lock_guard<std::mutex> lock(mGuard);
    return mValue;
}

void CObservableString::report(BTI::ITypedWriter& writer)
{
    // Works on a copy, so mGuard is already free while the writer runs.
    const std::string value = getValue();
    writer.writeULong(mHash);
    writer.writeString(m_name);
    writer.writeUChar(kTypeCode);
    writer.writeString(value);
}

} // namespace TCSI
