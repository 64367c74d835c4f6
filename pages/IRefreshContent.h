#pragma once
// A page of the main page's content frame that reloads what it shows when asked: the library
// contents page showing the workspace, when a workspace notification arrives. The main page
// finds it as the frame's content.
#include <qcoro/qcorotask.h>

class IRefreshContent
{
public:
    virtual ~IRefreshContent() = default;

    // Completes once the content has been reloaded; its failures reach the caller.
    virtual QCoro::Task<void> RefreshContent() = 0;
};
