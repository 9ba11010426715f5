#pragma once

#include <windows.h>

#include <cstddef>

// Copies nSize bytes that a message's parameter points to, where any program
// may have sent any number: asks the system whether the memory is committed
// and readable, then copies it with a call that fails rather than faults
// should the memory go meanwhile. False, with pTarget untouched, otherwise.
bool CopyMessageMemory(const void* pSource, void* pTarget, std::size_t nSize);
