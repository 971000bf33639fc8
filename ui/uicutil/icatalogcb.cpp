#include "ui/uicutil/icatalogcb.h"

namespace UICUtil {

void ICatalogCB::setCurrentNode(const PCC::CCatalogNodePtr& node)
{
    if (&node == &mCurrentNode || node.get() == mCurrentNode.get())
        return;
    mCurrentNode = node;
}

} // namespace UICUtil
