#include "Screenshot.h"

namespace {

// Writes the whole buffer; WriteFile may write less than asked.
bool WriteAll(HANDLE hFile, const void* pData, DWORD dwSize) {
    const BYTE* p = static_cast<const BYTE*>(pData);
    while (dwSize > 0) {
        DWORD written = 0;
        if (!WriteFile(hFile, p, dwSize, &written, nullptr) || written == 0) return false;
        p += written;
        dwSize -= written;
    }
    return true;
}

}  // namespace

bool SaveScreenshot(const wchar_t* pszPath) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    if (width <= 0 || height <= 0) return false;

    // Bottom-up rows, as a BMP file stores them, so the bits are written as they are.
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    const DWORD rowBytes = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    const DWORD imageBytes = rowBytes * static_cast<DWORD>(height);

    const HDC hScreen = GetDC(nullptr);
    if (!hScreen) return false;
    void* pBits = nullptr;
    const HBITMAP hBitmap =
        CreateDIBSection(hScreen, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &pBits, nullptr, 0);
    const HDC hMemDC = CreateCompatibleDC(hScreen);
    bool copied = false;
    if (hBitmap && hMemDC) {
        const HGDIOBJ hOld = SelectObject(hMemDC, hBitmap);
        copied = BitBlt(hMemDC, 0, 0, width, height, hScreen, 0, 0, SRCCOPY) != FALSE;
        GdiFlush();
        SelectObject(hMemDC, hOld);
    }
    if (hMemDC) DeleteDC(hMemDC);
    ReleaseDC(nullptr, hScreen);

    bool saved = false;
    if (copied) {
        BITMAPFILEHEADER file = {};
        file.bfType = 0x4D42;  // "BM"
        file.bfOffBits = sizeof file + sizeof info;
        file.bfSize = file.bfOffBits + imageBytes;
        info.biSizeImage = imageBytes;
        const HANDLE hFile =
            CreateFileW(pszPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (hFile != INVALID_HANDLE_VALUE) {
            saved = WriteAll(hFile, &file, sizeof file) && WriteAll(hFile, &info, sizeof info) &&
                    WriteAll(hFile, pBits, imageBytes);
            saved = CloseHandle(hFile) && saved;
            if (!saved) DeleteFileW(pszPath);
        }
    }
    if (hBitmap) DeleteObject(hBitmap);
    return saved;
}
