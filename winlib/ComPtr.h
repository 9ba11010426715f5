#pragma once

#include <windows.h>
#include <objbase.h>

// One reference to a COM object, released when the holder goes. Filled
// through its address, as the platform's creating calls take it.
template <class T>
class CComRef {
public:
    CComRef() = default;
    CComRef(const CComRef&) = delete;
    CComRef& operator=(const CComRef&) = delete;
    ~CComRef() {
        if (m_p) m_p->Release();
    }
    // For a call that fills it; whatever was held is released first.
    T** operator&() {
        if (m_p) m_p->Release();
        m_p = nullptr;
        return &m_p;
    }
    void** AsOut() { return reinterpret_cast<void**>(&*this); }
    T* operator->() const { return m_p; }
    T* Get() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p = nullptr;
};

// A wide string that a COM call allocated, freed with CoTaskMemFree when the
// holder goes.
class CComString {
public:
    CComString() = default;
    CComString(const CComString&) = delete;
    CComString& operator=(const CComString&) = delete;
    ~CComString() { CoTaskMemFree(m_p); }
    LPWSTR* operator&() {
        CoTaskMemFree(m_p);
        m_p = nullptr;
        return &m_p;
    }
    LPCWSTR Get() const { return m_p; }

private:
    LPWSTR m_p = nullptr;
};

// The calling thread in COM's multi-threaded apartment for the holder's life,
// where it could enter it.
class CComApartment {
public:
    CComApartment() : m_bEntered(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {}
    CComApartment(const CComApartment&) = delete;
    CComApartment& operator=(const CComApartment&) = delete;
    ~CComApartment() {
        if (m_bEntered) CoUninitialize();
    }

private:
    bool m_bEntered;
};
