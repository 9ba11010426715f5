#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "tests/win32/Win32TestSupport.h"

namespace {

class ProfileTest : public testing::Test {
protected:
    std::wstring SectionPath() const { return m_app.AppKeyPath() + L"\\Config"; }

    // Stores a value of any type and size under the section, past the profile calls.
    void StoreRaw(const wchar_t* entry, DWORD type, const void* data, DWORD size) {
        HKEY hKey = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, SectionPath().c_str(), 0, nullptr, 0, KEY_WRITE,
                                                 nullptr, &hKey, nullptr));
        EXPECT_EQ(ERROR_SUCCESS, RegSetValueExW(hKey, entry, 0, type, static_cast<const BYTE*>(data), size));
        RegCloseKey(hKey);
    }

    CTestApp m_app;
};

TEST_F(ProfileTest, TheApplicationIsNamedAfterTheModuleFile) {
    EXPECT_EQ(L"winlib_tests", m_app.AppName());
    EXPECT_EQ(L"Software\\Olvenmark\\winlib_tests\\Config", m_app.SectionKeyPath(L"Config"));
}

TEST_F(ProfileTest, AMissingValueGivesTheDefaultAndTheReadCreatesOnlyTheKeyPath) {
    HKEY hKey = nullptr;
    ASSERT_NE(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, SectionPath().c_str(), 0, KEY_READ, &hKey));

    EXPECT_EQ(6, m_app.GetProfileInt(L"Config", L"Star Number", 6));
    EXPECT_EQ(-3, m_app.GetProfileInt(L"Config", L"Star Number", -3));

    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, SectionPath().c_str(), 0, KEY_READ, &hKey));
    DWORD values = 99;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryInfoKeyW(hKey, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values,
                                              nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(0u, values);
    RegCloseKey(hKey);
}

TEST_F(ProfileTest, WrittenValuesReadBackAsStoredDwords) {
    for (const int value : {0, 1, -1, 100, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(value);
        EXPECT_TRUE(m_app.WriteProfileInt(L"Config", L"Star Speed", value));
        EXPECT_EQ(value, m_app.GetProfileInt(L"Config", L"Star Speed", 50));

        DWORD type = REG_NONE, stored = 0, size = sizeof stored;
        EXPECT_EQ(ERROR_SUCCESS, RegGetValueW(HKEY_CURRENT_USER, SectionPath().c_str(), L"Star Speed", RRF_RT_ANY,
                                              &type, &stored, &size));
        EXPECT_EQ(static_cast<DWORD>(REG_DWORD), type);
        EXPECT_EQ(static_cast<DWORD>(value), stored);
    }
}

TEST_F(ProfileTest, AValueThatIsNoFourByteDwordCountsAsMissing) {
    const BYTE oneByte[] = {5};
    const BYTE fourBytes[] = {5, 0, 0, 0};
    const BYTE eightBytes[] = {5, 0, 0, 0, 0, 0, 0, 0};
    const wchar_t text[] = L"5";
    struct StoredCase {
        const char* name;
        DWORD type;
        const void* data;
        DWORD size;
    };
    const StoredCase kCases[] = {
        {"one-byte binary", REG_BINARY, oneByte, sizeof oneByte},
        {"four-byte binary", REG_BINARY, fourBytes, sizeof fourBytes},
        {"two-byte dword", REG_DWORD, fourBytes, 2},
        {"qword", REG_QWORD, eightBytes, sizeof eightBytes},
        {"string", REG_SZ, text, sizeof text},
    };
    for (const StoredCase& c : kCases) {
        SCOPED_TRACE(c.name);
        StoreRaw(L"Speed", c.type, c.data, c.size);
        EXPECT_EQ(77, m_app.GetProfileInt(L"Config", L"Speed", 77));
    }
}

TEST_F(ProfileTest, SectionsAndNamesAreKeptApart) {
    m_app.WriteProfileInt(L"Config", L"Star Number", 9);
    m_app.WriteProfileInt(L"Other", L"Star Number", 4);
    EXPECT_EQ(9, m_app.GetProfileInt(L"Config", L"Star Number", 6));
    EXPECT_EQ(4, m_app.GetProfileInt(L"Other", L"Star Number", 6));
    EXPECT_EQ(6, m_app.GetProfileInt(L"Config", L"StarNumber", 6));
}

TEST(ProfileWithoutKeyTest, NothingIsReadOrWrittenBeforeTheRegistryKeyIsSet) {
    CWinApp app;
    EXPECT_EQ(L"", app.SectionKeyPath(L"Config"));
    EXPECT_FALSE(app.WriteProfileInt(L"Config", L"Speed", 3));
    EXPECT_EQ(100, app.GetProfileInt(L"Config", L"Speed", 100));
}

}  // namespace
