#include "trace/tcsi/cobservablestring.h"

#include "frame/bti/itypedwriter.h"
#include "trace/tcsi/cobservablesadmin.h"
#include "trace/tcsi/ctracearea.h"

namespace TCSI {

CObservableString::CObservableString(const std::string& name, const CTraceArea& area, const std::string& initial)
    : m_hash(area.getHash()), m_name(name), m_value(initial)
{
    CObservablesAdmin::getInstance().addObservable(this);
}

CObservableString::~CObservableString()
{
    CObservablesAdmin::getInstance().removeObservable(this);
}

std::string CObservableString::setValue(const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_guard);
    m_value = text;
    return m_value;
}

std::string CObservableString::getValue() const
{
    std::lock_guard<std::mutex> lock(m_guard);
    return m_value;
}

void CObservableString::report(BTI::ITypedWriter& writer)
{
    const std::string value = getValue();
    writer.writeULong(m_hash);
    writer.writeString(m_name);
    writer.writeUChar(kTypeCode);
    writer.writeString(value);
}

} // namespace TCSI
