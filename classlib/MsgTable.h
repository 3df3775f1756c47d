// Static message tables. A table is data: entries of {message, notification
// code, control id, signature, handler}, ended by a zero entry, with a link
// to the base class's table. The window's dispatcher walks the chain; messages
// that no table names get the window's default processing. The entries of
// window messages, whose arguments the window cracks, are in Wnd.h.
#pragma once
#include <windows.h>

class CMsgTarget;

typedef void (CMsgTarget::*PHANDLER)();

// How the dispatcher cracks wParam/lParam for a handler.
enum MsgSig : unsigned char
{
    SigEnd = 0,
    Sig_i_CS,       // int (LPCREATESTRUCT)
    Sig_b_DC,       // BOOL (CDC*)
    Sig_v_W,        // void (CWnd*)
    Sig_b_v,        // BOOL ()
    Sig_v_UP,       // void (UINT, CPoint)
    Sig_v_v,        // void ()  -- commands
    Sig_v_u,        // void (UINT nId)  -- commands of a range of control ids
    Sig_l_WL,       // LRESULT (WPARAM, LPARAM)  -- any message, uncracked
};

// Notification codes and control ids are 16-bit (the halves of wParam),
// which keeps an entry at 20 bytes.
struct MsgEntry
{
    UINT   nMessage;
    WORD   nCode;                         // WM_COMMAND only: notification code
    WORD   nId;                           // WM_COMMAND only: the first control id
    WORD   nLastId;                       // WM_COMMAND only: the last control id
    MsgSig nSig;
    PHANDLER   pfn;
};

struct MsgTable
{
    const MsgTable* (*pfnGetBase)();      // null at the root
    const MsgEntry* pEntries;
};

// Every object that can have a table.
class CMsgTarget
{
public:
    virtual ~CMsgTarget() = default;
    virtual const MsgTable* GetMessageMap() const { return GetOwnMessageMap(); }
    // The root of every chain: a table without entries.
    static const MsgTable* GetOwnMessageMap()
    {
        static const MsgEntry s_entries[] = { { 0, 0, 0, 0, SigEnd, nullptr } };
        static const MsgTable s_table = { nullptr, s_entries };
        return &s_table;
    }
};

#define DECLARE_MSG_TABLE() \
public: \
    const MsgTable* GetMessageMap() const override; \
    static const MsgTable* GetOwnMessageMap(); \
private:

#define BEGIN_MSG_TABLE(theClass, baseClass) \
    const MsgTable* theClass::GetMessageMap() const { return GetOwnMessageMap(); } \
    const MsgTable* theClass::GetOwnMessageMap() \
    { \
        typedef theClass TableClass; \
        typedef baseClass TableBase; \
        static const MsgEntry s_entries[] = {

#define END_MSG_TABLE() \
            { 0, 0, 0, 0, SigEnd, nullptr } \
        }; \
        static const MsgTable s_table = { &TableBase::GetOwnMessageMap, s_entries }; \
        (void)sizeof(TableClass); \
        return &s_table; \
    }

// Each macro casts the handler to its exact signature first, so a handler of
// the wrong shape fails to compile.
#define MSG_ENTRY(msg, sig, type, fn) \
    { msg, 0, 0, 0, sig, reinterpret_cast<PHANDLER>(static_cast<type>(&TableClass::fn)) },

#define ON_BN_CLICKED(id, fn) \
    { WM_COMMAND, BN_CLICKED, id, id, Sig_v_v, static_cast<PHANDLER>(&TableClass::fn) },

// One handler for the clicks of the buttons first to last: void fn(UINT nId).
#define ON_BN_CLICKED_RANGE(first, last, fn) \
    { WM_COMMAND, BN_CLICKED, first, last, Sig_v_u, \
      reinterpret_cast<PHANDLER>(static_cast<void (TableClass::*)(UINT)>(&TableClass::fn)) },
