#include "MessageMemory.h"

#include <cstdint>

namespace {

// Every byte of [address, address + size) lies in committed memory that the
// process may read; asked of the system, never by touching it.
bool IsReadable(std::uintptr_t address, std::size_t size) {
    constexpr DWORD kReadable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                                PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    const std::uintptr_t end = address + size;
    if (!address || end < address) return false;
    while (address < end) {
        MEMORY_BASIC_INFORMATION info = {};
        if (!VirtualQuery(reinterpret_cast<LPCVOID>(address), &info, sizeof info)) return false;
        if (info.State != MEM_COMMIT || !(info.Protect & kReadable) || (info.Protect & PAGE_GUARD)) return false;
        const std::uintptr_t regionEnd = reinterpret_cast<std::uintptr_t>(info.BaseAddress) + info.RegionSize;
        if (regionEnd <= address) return false;
        address = regionEnd;
    }
    return true;
}

}  // namespace

bool CopyMessageMemory(const void* pSource, void* pTarget, std::size_t nSize) {
    // Wine copies even from pages the process may not read, hence the question first.
    SIZE_T nRead = 0;
    return IsReadable(reinterpret_cast<std::uintptr_t>(pSource), nSize) &&
           ReadProcessMemory(GetCurrentProcess(), pSource, pTarget, nSize, &nRead) && nRead == nSize;
}
