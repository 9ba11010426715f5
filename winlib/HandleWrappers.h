#pragma once

#include <windows.h>

#include <map>
#include <memory>

// Wrapper objects of type T for windows of no object (a control, a window of
// another program), one per handle for the life of the process. A wrapper
// holds nothing but the handle and is unbound before it goes, so that going
// never destroys the window.
template <class T>
T* WrapperFor(HWND hWnd) {
    struct Deleter {
        void operator()(T* pWnd) const {
            pWnd->m_hWnd = nullptr;
            delete pWnd;
        }
    };
    static std::map<HWND, std::unique_ptr<T, Deleter>> wrappers;
    auto found = wrappers.find(hWnd);
    if (found == wrappers.end()) {
        std::unique_ptr<T, Deleter> wrapper(new T);
        wrapper->m_hWnd = hWnd;
        found = wrappers.emplace(hWnd, std::move(wrapper)).first;
    }
    return found->second.get();
}
