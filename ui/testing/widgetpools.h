#pragma once

// The widgets of a tree and the widget pools' blocks: every widget under a
// widget, the blocks each pool has given out, and whether a widget came
// from the heap instead of its pool.

#include "ui/uif/cuifactionbutton.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifgridpanel.h"
#include "ui/uif/cuifhtmlpanel.h"
#include "ui/uif/cuiflist.h"
#include "ui/uif/cuifpanel.h"
#include "ui/uif/cuifpopuppanel.h"
#include "ui/uif/cuifscrollablepanel.h"
#include "ui/uif/cuifvaluebutton.h"
#include "ui/uif/cuifwidget.h"

#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <string>

namespace UIMRX::test {

// Every widget under a widget: the kit's children, a deck's cards shown
// or not, a scrollable grid's panel, a list's items; each once.
inline void collect(UIF::CUIFWidget* widget, std::set<UIF::CUIFWidget*>& out)
{
    if (widget == nullptr || !out.insert(widget).second)
        return;
    for (PegThing* child = widget->first(); child != nullptr; child = child->next())
        collect(dynamic_cast<UIF::CUIFWidget*>(child), out);
    if (auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(widget))
        for (std::size_t i = 0; i < deck->getCardCount(); ++i)
            collect(deck->getCard(i)->getWidget(), out);
    // A scrollable grid holds its items in its scroll panel, placed at
    // its first show.
    if (auto* grid = dynamic_cast<UIF::CUIFGridPanel*>(widget))
        collect(grid->getScrollPanel(), out);
    if (auto* list = dynamic_cast<UIF::CUIFList*>(widget))
        for (std::int32_t i = 0; i < list->getItemCount(); ++i)
            collect(list->getItemButton(i), out);
}

// The blocks the widget pools have given out: fixed pools and paged ones.
struct SPoolCounts {
    std::map<std::string, std::int64_t> used;
    bool operator==(const SPoolCounts&) const = default;
};

template <class T> std::int64_t pagedUsed()
{
    const MMU::CPagedPool& pool = MMU::CPagedAllocation<T>::getPagedPool();
    std::int64_t used = 0;
    for (std::size_t p = 0; p < pool.getPageCount(); ++p)
        used += pool.getBlocksPerPage() - pool.getPageFreeCount(p);
    return used;
}

inline SPoolCounts poolCounts()
{
    SPoolCounts c;
    c.used["panel"] = pagedUsed<UIF::CUIFPanel>();
    c.used["action"] = pagedUsed<UIF::CUIFActionButton>();
    c.used["value"] = pagedUsed<UIF::CUIFValueButton>();
    c.used["deck"] = pagedUsed<UIF::CUIFCardDeck>();
    c.used["html"] = pagedUsed<UIF::CUIFHTMLPanel>();
    c.used["grid"] = UIF::CUIFGridPanel::getWaitingCount();
    c.used["popup"] = UIF::CUIFPopupPanel::getWaitingCount();
    c.used["scrollable"] = UIF::CUIFScrollablePanel::getWaitingCount();
    return c;
}

inline std::ostream& operator<<(std::ostream& out, const SPoolCounts& c)
{
    for (const auto& [name, n] : c.used)
        out << name << ' ' << n << ' ';
    return out;
}

// A widget of a pooled class that is not in a block of its pool came
// from the heap: the fixed pool was exhausted, or a derived class of
// another size took the heap.
inline const char* heapWidget(UIF::CUIFWidget* w)
{
    const void* block = dynamic_cast<const void*>(w);
    const auto fixed = [block](const MMU::CUntypedMemPool& pool) { return pool.indexOf(block) < pool.getCount(); };
    const auto paged
        = [block](const MMU::CPagedPool& pool) { return pool.findPage(block) != MMU::CPagedPool::kNoPage; };
    if (dynamic_cast<UIF::CUIFGridPanel*>(w) != nullptr)
        return fixed(UIF::CUIFGridPanel::getPool()) ? nullptr : "grid";
    if (dynamic_cast<UIF::CUIFPopupPanel*>(w) != nullptr)
        return fixed(UIF::CUIFPopupPanel::getPool()) ? nullptr : "popup";
    if (dynamic_cast<UIF::CUIFScrollablePanel*>(w) != nullptr)
        return fixed(UIF::CUIFScrollablePanel::getPool()) ? nullptr : "scrollable";
    if (dynamic_cast<UIF::CUIFHTMLPanel*>(w) != nullptr)
        return paged(MMU::CPagedAllocation<UIF::CUIFHTMLPanel>::getPagedPool()) ? nullptr : "html";
    if (dynamic_cast<UIF::CUIFPanel*>(w) != nullptr)
        return paged(MMU::CPagedAllocation<UIF::CUIFPanel>::getPagedPool()) ? nullptr : "panel";
    if (dynamic_cast<UIF::CUIFActionButton*>(w) != nullptr)
        return paged(MMU::CPagedAllocation<UIF::CUIFActionButton>::getPagedPool()) ? nullptr : "action";
    if (dynamic_cast<UIF::CUIFValueButton*>(w) != nullptr)
        return paged(MMU::CPagedAllocation<UIF::CUIFValueButton>::getPagedPool()) ? nullptr : "value";
    if (dynamic_cast<UIF::CUIFCardDeck*>(w) != nullptr)
        return paged(MMU::CPagedAllocation<UIF::CUIFCardDeck>::getPagedPool()) ? nullptr : "deck";
    return nullptr;
}

} // namespace UIMRX::test
