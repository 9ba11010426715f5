#pragma once

#include <windows.h>
#include <windowsx.h>

#include "Point.h"

// A message map is a static table per window class of (message, handler)
// entries, chained to the table of its base class. Each entry's thunk unpacks
// the message's parameters and calls the handler with its exact signature, so
// a handler declared with another signature does not compile.

class CWnd;

using MessageThunk = LRESULT (*)(CWnd* pWnd, WPARAM wParam, LPARAM lParam);

struct MessageMapEntry {
    UINT nMessage;
    MessageThunk pfnThunk;  // null ends the table
};

struct MessageMap {
    const MessageMap* (*pfnGetBaseMap)();  // null for the root of the chain
    const MessageMapEntry* pEntries;
};

// In the class body.
#define DECLARE_MESSAGE_MAP()                              \
protected:                                                 \
    static const MessageMap* GetThisMessageMap();          \
    const MessageMap* GetMessageMap() const override;      \
                                                           \
private:

// In the source file: BEGIN_MESSAGE_MAP(CMyWnd, CWnd) ON_WM_PAINT() ... END_MESSAGE_MAP()
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                           \
    const MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); }    \
    const MessageMap* theClass::GetThisMessageMap() {                                    \
        using ThisClass = theClass;                                                      \
        using TheBaseClass = baseClass;                                                  \
        static const MessageMapEntry kEntries[] = {

#define END_MESSAGE_MAP()                                                       \
            {0, nullptr}};                                                      \
        static const MessageMap kMap = {&TheBaseClass::GetThisMessageMap, kEntries}; \
        return &kMap;                                                           \
    }

// The handler of this class (or of a base class) for a message, by its exact type.
#define WINLIB_HANDLER(signature, name) static_cast<signature>(&ThisClass::name)
#define WINLIB_CALL(signature, name) (static_cast<ThisClass*>(pWnd)->*WINLIB_HANDLER(signature, name))

// void OnPaint()
#define ON_WM_PAINT()                                                                       \
    {WM_PAINT, [](CWnd* pWnd, WPARAM, LPARAM) -> LRESULT {                                  \
         WINLIB_CALL(void (ThisClass::*)(), OnPaint)();                                     \
         return 0;                                                                          \
     }},

// void OnTimer(UINT_PTR nIDEvent)
#define ON_WM_TIMER()                                                                       \
    {WM_TIMER, [](CWnd* pWnd, WPARAM wParam, LPARAM) -> LRESULT {                           \
         WINLIB_CALL(void (ThisClass::*)(UINT_PTR), OnTimer)(static_cast<UINT_PTR>(wParam)); \
         return 0;                                                                          \
     }},

// void OnSize(UINT nType, int cx, int cy)
#define ON_WM_SIZE()                                                                        \
    {WM_SIZE, [](CWnd* pWnd, WPARAM wParam, LPARAM lParam) -> LRESULT {                     \
         WINLIB_CALL(void (ThisClass::*)(UINT, int, int), OnSize)(                          \
             static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));                    \
         return 0;                                                                          \
     }},

// int OnCreate(LPCREATESTRUCT lpCreateStruct): 0 goes on, -1 refuses the window.
#define ON_WM_CREATE()                                                                      \
    {WM_CREATE, [](CWnd* pWnd, WPARAM, LPARAM lParam) -> LRESULT {                          \
         return WINLIB_CALL(int (ThisClass::*)(LPCREATESTRUCT), OnCreate)(                  \
             reinterpret_cast<LPCREATESTRUCT>(lParam));                                     \
     }},

// void OnDestroy()
#define ON_WM_DESTROY()                                                                     \
    {WM_DESTROY, [](CWnd* pWnd, WPARAM, LPARAM) -> LRESULT {                                \
         WINLIB_CALL(void (ThisClass::*)(), OnDestroy)();                                   \
         return 0;                                                                          \
     }},

// void OnSysCommand(UINT nID, LPARAM lParam)
#define ON_WM_SYSCOMMAND()                                                                  \
    {WM_SYSCOMMAND, [](CWnd* pWnd, WPARAM wParam, LPARAM lParam) -> LRESULT {               \
         WINLIB_CALL(void (ThisClass::*)(UINT, LPARAM), OnSysCommand)(static_cast<UINT>(wParam), lParam); \
         return 0;                                                                          \
     }},

// BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
#define ON_WM_SETCURSOR()                                                                   \
    {WM_SETCURSOR, [](CWnd* pWnd, WPARAM wParam, LPARAM lParam) -> LRESULT {                \
         return WINLIB_CALL(BOOL (ThisClass::*)(CWnd*, UINT, UINT), OnSetCursor)(           \
             CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam)); \
     }},

// BOOL OnNcActivate(BOOL bActive)
#define ON_WM_NCACTIVATE()                                                                  \
    {WM_NCACTIVATE, [](CWnd* pWnd, WPARAM wParam, LPARAM) -> LRESULT {                      \
         return WINLIB_CALL(BOOL (ThisClass::*)(BOOL), OnNcActivate)(static_cast<BOOL>(wParam)); \
     }},

// void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
#define ON_WM_ACTIVATE()                                                                    \
    {WM_ACTIVATE, [](CWnd* pWnd, WPARAM wParam, LPARAM lParam) -> LRESULT {                 \
         WINLIB_CALL(void (ThisClass::*)(UINT, CWnd*, BOOL), OnActivate)(                   \
             LOWORD(wParam), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)), HIWORD(wParam) != 0); \
         return 0;                                                                          \
     }},

// void OnActivateApp(BOOL bActive, DWORD dwThreadID)
#define ON_WM_ACTIVATEAPP()                                                                 \
    {WM_ACTIVATEAPP, [](CWnd* pWnd, WPARAM wParam, LPARAM lParam) -> LRESULT {              \
         WINLIB_CALL(void (ThisClass::*)(BOOL, DWORD), OnActivateApp)(                      \
             static_cast<BOOL>(wParam), static_cast<DWORD>(lParam));                        \
         return 0;                                                                          \
     }},

// void OnMouseMove(UINT nFlags, CPoint point); point in client coordinates, signed
#define ON_WM_MOUSEMOVE()                                                                   \
    {WM_MOUSEMOVE, [](CWnd* pWnd, WPARAM wParam, LPARAM lParam) -> LRESULT {                \
         WINLIB_CALL(void (ThisClass::*)(UINT, CPoint), OnMouseMove)(                       \
             static_cast<UINT>(wParam), CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))); \
         return 0;                                                                          \
     }},

// LRESULT memberFxn(WPARAM, LPARAM), for any message
#define ON_MESSAGE(message, memberFxn)                                                      \
    {message, [](CWnd* pWnd, WPARAM wParam, LPARAM lParam) -> LRESULT {                     \
         return WINLIB_CALL(LRESULT (ThisClass::*)(WPARAM, LPARAM), memberFxn)(wParam, lParam); \
     }},

// void memberFxn(), for any message whose parameters are not looked at; the result is 0
#define ON_MESSAGE_VOID(message, memberFxn)                                                 \
    {message, [](CWnd* pWnd, WPARAM, LPARAM) -> LRESULT {                                   \
         WINLIB_CALL(void (ThisClass::*)(), memberFxn)();                                   \
         return 0;                                                                          \
     }},
