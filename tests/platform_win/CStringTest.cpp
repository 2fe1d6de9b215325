#include <gtest/gtest.h>

#include "CString.h"
#include "CStringA.h"

TEST(CStringTest, FormatGivesPercentSTheWideMeaning) {
    CString s;
    s.Format(L"%s=%d", L"呼叫", 42);
    EXPECT_EQ(s.str(), L"呼叫=42");
    s.Format(L"%S|%c|%I64d|%5.2f|%%", "gbk", L'中', static_cast<long long>(1) << 40, 3.14159);
    EXPECT_EQ(s.str(), L"gbk|中|1099511627776| 3.14|%");
    s.Format(L"%d_%s", 7, L"访客");
    EXPECT_EQ(s.str(), L"7_访客");
    CStringA a;
    a.Format("%s:%d", "id", -5);
    EXPECT_EQ(a.str(), "id:-5");
}

TEST(CStringTest, SearchAndSliceFollowMfcRules) {
    const CString s(L"Vek,desk,,chat");
    EXPECT_EQ(s.Find(L','), 3);
    EXPECT_EQ(s.Find(L"desk"), 4);
    EXPECT_EQ(s.Find(L"none"), -1);
    EXPECT_EQ(s.Find(L',', 100), -1);
    EXPECT_EQ(s.ReverseFind(L','), 9);
    EXPECT_EQ(s.Left(3).str(), L"Vek");
    EXPECT_EQ(s.Right(4).str(), L"chat");
    EXPECT_EQ(s.Mid(4, 4).str(), L"desk");
    EXPECT_EQ(s.Mid(50).str(), L"");
    EXPECT_EQ(s.Left(-2).str(), L"");
    EXPECT_EQ(s.Right(99).str(), s.str());
    int pos = 0;
    std::vector<std::wstring> tokens;
    for (CString t = s.Tokenize(L",", pos); pos != -1; t = s.Tokenize(L",", pos)) tokens.push_back(t.str());
    EXPECT_EQ(tokens, (std::vector<std::wstring>{L"Vek", L"desk", L"chat"}));
}

TEST(CStringTest, EditingOperations) {
    CString s(L"  a-b-c  ");
    s.Trim();
    EXPECT_EQ(s.str(), L"a-b-c");
    EXPECT_EQ(s.Replace(L"-", L"--"), 2);
    EXPECT_EQ(s.str(), L"a--b--c");
    EXPECT_EQ(s.Remove(L'-'), 4);
    s.Insert(1, L"X");
    s.Delete(0);
    EXPECT_EQ(s.str(), L"Xbc");
    EXPECT_EQ(s.CompareNoCase(L"xBC"), 0);
    wchar_t* buffer = s.GetBuffer(10);
    wcscpy(buffer, L"hi");
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 2);
}

TEST(CStringTest, NarrowAndWideConvertThroughGbk) {
    const CString wide(L"呼叫请求来自");
    const CStringA gbk(wide);
    EXPECT_EQ(gbk.GetLength(), 12);
    EXPECT_EQ(CString(gbk).str(), wide.str());
    EXPECT_EQ(CString("plain").str(), L"plain");
}
