#pragma once

#include <windows.h>

#include "CmdTarget.h"
#include "Dpi.h"
#include "Point.h"

// A message map is a static table per window class of (message, handler)
// entries, chained to the table of its base class. Each entry's thunk unpacks
// the message's parameters and calls the handler with its exact signature, so
// a handler declared with another signature does not compile.

using MessageThunk = LRESULT (*)(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam);

struct MessageMapEntry {
    UINT nMessage;
    UINT nID;               // for WM_COMMAND, the command it takes; else 0
    MessageThunk pfnThunk;  // null ends the table
};

struct MessageMap {
    const MessageMap* (*pfnGetBaseMap)();  // null for the root of the chain
    const MessageMapEntry* pEntries;
};

// In the class body.
#define DECLARE_MESSAGE_MAP()                         \
protected:                                            \
    static const MessageMap* GetThisMessageMap();     \
    const MessageMap* GetMessageMap() const override; \
                                                      \
private:

// In the source file: BEGIN_MESSAGE_MAP(CMyWnd, CWnd) ON_WM_PAINT() ... END_MESSAGE_MAP()
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                        \
    const MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const MessageMap* theClass::GetThisMessageMap() {                                 \
        using ThisClass = theClass;                                                   \
        using TheBaseClass = baseClass;                                               \
        static const MessageMapEntry kEntries[] = {
#define END_MESSAGE_MAP()                                                        \
    { 0, 0, nullptr }                                                            \
    }                                                                            \
    ;                                                                            \
    static const MessageMap kMap = {&TheBaseClass::GetThisMessageMap, kEntries}; \
    return &kMap;                                                                \
    }

// The handler of this class (or of a base class) for a message, by its exact type.
#define WINLIB_HANDLER(signature, name) static_cast<signature>(&ThisClass::name)
#define WINLIB_CALL(signature, name) (static_cast<ThisClass*>(pTarget)->*WINLIB_HANDLER(signature, name))

// void OnPaint()
#define ON_WM_PAINT()                                                  \
    {WM_PAINT, 0, [](CCmdTarget* pTarget, WPARAM, LPARAM) -> LRESULT { \
         WINLIB_CALL(void (ThisClass::*)(), OnPaint)();                \
         return 0;                                                     \
     }},

// void OnTimer(UINT_PTR nIDEvent)
#define ON_WM_TIMER()                                                                        \
    {WM_TIMER, 0, [](CCmdTarget* pTarget, WPARAM wParam, LPARAM) -> LRESULT {                \
         WINLIB_CALL(void (ThisClass::*)(UINT_PTR), OnTimer)(static_cast<UINT_PTR>(wParam)); \
         return 0;                                                                           \
     }},

// void OnSize(UINT nType, int cx, int cy)
#define ON_WM_SIZE()                                                                \
    {WM_SIZE, 0, [](CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam) -> LRESULT { \
         WINLIB_CALL(void (ThisClass::*)(UINT, int, int), OnSize)                   \
         (static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));               \
         return 0;                                                                  \
     }},

// int OnCreate(LPCREATESTRUCT lpCreateStruct): 0 goes on, -1 refuses the window.
#define ON_WM_CREATE()                                                                                              \
    {WM_CREATE, 0, [](CCmdTarget* pTarget, WPARAM, LPARAM lParam) -> LRESULT {                                      \
         return WINLIB_CALL(int(ThisClass::*)(LPCREATESTRUCT), OnCreate)(reinterpret_cast<LPCREATESTRUCT>(lParam)); \
     }},

// void OnDestroy()
#define ON_WM_DESTROY()                                                  \
    {WM_DESTROY, 0, [](CCmdTarget* pTarget, WPARAM, LPARAM) -> LRESULT { \
         WINLIB_CALL(void (ThisClass::*)(), OnDestroy)();                \
         return 0;                                                       \
     }},

// void OnSysCommand(UINT nID, LPARAM lParam)
#define ON_WM_SYSCOMMAND()                                                                                \
    {WM_SYSCOMMAND, 0, [](CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam) -> LRESULT {                 \
         WINLIB_CALL(void (ThisClass::*)(UINT, LPARAM), OnSysCommand)(static_cast<UINT>(wParam), lParam); \
         return 0;                                                                                        \
     }},

// BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
#define ON_WM_SETCURSOR()                                                                       \
    {WM_SETCURSOR, 0, [](CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam) -> LRESULT {        \
         return WINLIB_CALL(BOOL(ThisClass::*)(CWnd*, UINT, UINT), OnSetCursor)(                \
             CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam)); \
     }},

// BOOL OnNcActivate(BOOL bActive)
#define ON_WM_NCACTIVATE()                                                                      \
    {WM_NCACTIVATE, 0, [](CCmdTarget* pTarget, WPARAM wParam, LPARAM) -> LRESULT {              \
         return WINLIB_CALL(BOOL(ThisClass::*)(BOOL), OnNcActivate)(static_cast<BOOL>(wParam)); \
     }},

// void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
#define ON_WM_ACTIVATE()                                                                          \
    {WM_ACTIVATE, 0, [](CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam) -> LRESULT {           \
         WINLIB_CALL(void (ThisClass::*)(UINT, CWnd*, BOOL), OnActivate)                          \
         (LOWORD(wParam), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)), HIWORD(wParam) != 0); \
         return 0;                                                                                \
     }},

// void OnActivateApp(BOOL bActive, DWORD dwThreadID)
#define ON_WM_ACTIVATEAPP()                                                                \
    {WM_ACTIVATEAPP, 0, [](CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam) -> LRESULT { \
         WINLIB_CALL(void (ThisClass::*)(BOOL, DWORD), OnActivateApp)                      \
         (static_cast<BOOL>(wParam), static_cast<DWORD>(lParam));                          \
         return 0;                                                                         \
     }},

// void OnMouseMove(UINT nFlags, CPoint point); point in client coordinates, signed
#define ON_WM_MOUSEMOVE()                                                                                             \
    {WM_MOUSEMOVE, 0, [](CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam) -> LRESULT {                              \
         WINLIB_CALL(void (ThisClass::*)(UINT, CPoint), OnMouseMove)                                                  \
         (static_cast<UINT>(wParam), CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)))); \
         return 0;                                                                                                    \
     }},

// UINT OnPowerBroadcast(UINT nPowerEvent, LPARAM nEventData): the result is the message's
#define ON_WM_POWERBROADCAST()                                                                                      \
    {WM_POWERBROADCAST, 0, [](CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam) -> LRESULT {                       \
         return WINLIB_CALL(UINT(ThisClass::*)(UINT, LPARAM), OnPowerBroadcast)(static_cast<UINT>(wParam), lParam); \
     }},

// void OnDisplayChange(UINT nImageDepth, int cxScreen, int cyScreen)
#define ON_WM_DISPLAYCHANGE()                                                                \
    {WM_DISPLAYCHANGE, 0, [](CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam) -> LRESULT { \
         WINLIB_CALL(void (ThisClass::*)(UINT, int, int), OnDisplayChange)                   \
         (static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));                        \
         return 0;                                                                           \
     }},

// void OnSettingChange(UINT uFlags, LPCWSTR lpszSection); lpszSection may be null
#define ON_WM_SETTINGCHANGE()                                                                \
    {WM_SETTINGCHANGE, 0, [](CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam) -> LRESULT { \
         WINLIB_CALL(void (ThisClass::*)(UINT, LPCWSTR), OnSettingChange)                    \
         (static_cast<UINT>(wParam), reinterpret_cast<LPCWSTR>(lParam));                     \
         return 0;                                                                           \
     }},

// LRESULT memberFxn(WPARAM, LPARAM), for any message
#define ON_MESSAGE(message, memberFxn)                                                         \
    {message, 0, [](CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam) -> LRESULT {            \
         return WINLIB_CALL(LRESULT(ThisClass::*)(WPARAM, LPARAM), memberFxn)(wParam, lParam); \
     }},

// void memberFxn(), for any message whose parameters are not looked at; the result is 0
#define ON_MESSAGE_VOID(message, memberFxn)                           \
    {message, 0, [](CCmdTarget* pTarget, WPARAM, LPARAM) -> LRESULT { \
         WINLIB_CALL(void (ThisClass::*)(), memberFxn)();             \
         return 0;                                                    \
     }},

// void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar); pScrollBar
// is the sending control (a scroll bar or a trackbar), null for the window's
// own scroll bar. Needs ScrollBar.h where the map is defined.
#define ON_WM_HSCROLL()                                                                            \
    {WM_HSCROLL, 0, [](CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam) -> LRESULT {             \
         WINLIB_CALL(void (ThisClass::*)(UINT, UINT, CScrollBar*), OnHScroll)                      \
         (LOWORD(wParam), HIWORD(wParam), CScrollBar::FromHandle(reinterpret_cast<HWND>(lParam))); \
         return 0;                                                                                 \
     }},

// HCURSOR OnQueryDragIcon()
#define ON_WM_QUERYDRAGICON()                                                                       \
    {WM_QUERYDRAGICON, 0, [](CCmdTarget* pTarget, WPARAM, LPARAM) -> LRESULT {                      \
         return reinterpret_cast<LRESULT>(WINLIB_CALL(HCURSOR(ThisClass::*)(), OnQueryDragIcon)()); \
     }},

// void OnDpiChanged(UINT nDpi, const RECT& rcSuggested): the window's new DPI
// (the same across as down) and the window rectangle the platform suggests
// for it, in screen coordinates, both made sound (ReadDpiChange); a message
// whose rectangle cannot be read is left alone; a posted one never comes here
// (DropPostedDpiChanges).
#define ON_WM_DPICHANGED()                                                                \
    {WM_DPICHANGED, 0, [](CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam) -> LRESULT { \
         UINT nDpi = 0;                                                                   \
         RECT rcSuggested = {0, 0, 0, 0};                                                 \
         if (ReadDpiChange(wParam, lParam, nDpi, rcSuggested))                            \
             WINLIB_CALL(void (ThisClass::*)(UINT, const RECT&), OnDpiChanged)            \
         (nDpi, rcSuggested);                                                             \
         return 0;                                                                        \
     }},

// void memberFxn(), for the command id from a menu, an accelerator or a button click
#define ON_COMMAND(id, memberFxn)                                         \
    {WM_COMMAND, id, [](CCmdTarget* pTarget, WPARAM, LPARAM) -> LRESULT { \
         WINLIB_CALL(void (ThisClass::*)(), memberFxn)();                 \
         return 0;                                                        \
     }},
