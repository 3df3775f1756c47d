// GDI object ownership.
#include "classlib/GdiObject.h"

// Keeps at most one GDI handle per object, with null marking an empty wrapper.
BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    if (!hObject)
        return FALSE;
    DeleteObject();
    m_hHandle = hObject;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hHandle;
    m_hHandle = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hHandle)
        return FALSE;
    BOOL bOk = ::DeleteObject(m_hHandle);
    // Cleared even if the deletion failed, so the destructor won't try again.
    m_hHandle = nullptr;
    return bOk;
}
