#pragma once

#include <windows.h>

struct MessageMap;

// An object that handles messages through a message map: a window, or the
// application, which takes the commands that no window of a dialog handles.
class CCmdTarget {
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    // The map of this object's class; chains to the base class's map.
    virtual const MessageMap* GetMessageMap() const;

    // Calls the first entry of the map chain that takes the message and
    // stores its result; false when no entry takes it.
    bool DispatchByMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

protected:
    // The root of every chain: no entries.
    static const MessageMap* GetThisMessageMap();
};
