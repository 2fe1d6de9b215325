// Filling the address templates of the client ini's [Web] section.
#include <gtest/gtest.h>

#include <QString>
#include <fstream>

#include "TestProgramFolder.h"
#include "WebAddress.h"

namespace {

struct FillCase {
    const wchar_t* pattern;
    std::vector<WebAddress::Value> values;
    const wchar_t* expected;
};

TEST(WebAddress, FillsPlaceholdersInOrderAndRefusesMismatches) {
    const FillCase cases[] = {
        {L"http://h/crm.html?uid=%d&pwd=%s", {1001, CString(L"abc")}, L"http://h/crm.html?uid=1001&pwd=abc"},
        {L"http://h/help.html", {}, L"http://h/help.html"},
        {L"http://h/p?rate=100%%&uid=%d", {-7}, L"http://h/p?rate=100%&uid=-7"},
        // Values that would break the address are encoded, as UTF-8.
        {L"http://h/p?pwd=%s", {CString(L"a&b=c d#e%f/?")}, L"http://h/p?pwd=a%26b%3Dc%20d%23e%25f%2F%3F"},
        {L"http://h/p?name=%s", {CString(L"客服")}, L"http://h/p?name=%E5%AE%A2%E6%9C%8D"},
        {L"http://h/p?key=%s", {CString(L"")}, L"http://h/p?key="},
        // A number where a text is expected, and the other way round.
        {L"http://h/p?uid=%d&pwd=%s", {CString(L"1001"), CString(L"x")}, L""},
        {L"http://h/p?uid=%d&pwd=%s", {1001, 1234}, L""},
        // Placeholders of other kinds are never filled.
        {L"http://h/p?uid=%x", {1001}, L""},
        {L"http://h/p?uid=%n", {1001}, L""},
        {L"http://h/p?pwd=%ls", {CString(L"x")}, L""},
        {L"http://h/p?uid=%5d", {1001}, L""},
        {L"http://h/p?uid=%", {1001}, L""},
        // More placeholders than values.
        {L"http://h/p?uid=%d&pwd=%s", {1001}, L""},
        {L"http://h/p?uid=%d&pwd=%s&r=%d", {1001, CString(L"x")}, L""},
        // Fewer placeholders than values: the values after the last one are
        // left out, whatever their kind.
        {L"http://h/p?uid=%d", {1001, CString(L"x")}, L"http://h/p?uid=1001"},
        {L"http://h/data.html", {1001, CString(L"x")}, L"http://h/data.html"},
        {L"http://h/c?webid=%s&uid=%d&pwd=%s", {CString(L"V1"), 1001, CString(L"p"), 4711},
         L"http://h/c?webid=V1&uid=1001&pwd=p"},
        // Leaving values out never shifts the others: the kinds still match in order.
        {L"http://h/p?pwd=%s", {1001, CString(L"x")}, L""},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(QString::fromWCharArray(c.pattern).toStdString());
        EXPECT_EQ(WebAddress::Fill(CString(c.pattern), c.values).str(), std::wstring(c.expected));
    }
}

TEST(WebAddress, ReadsTheTemplateFromTheClientIni) {
    std::ofstream(TestProgramFolder::Path() / "VekClient.ini")
        << "[Web]\r\nCrmUrl=http://127.0.0.1:18080/crm.html?uid=%d&pwd=%s\r\nKnowUrl=\r\n";
    EXPECT_EQ(WebAddress::FromClientIni("CrmUrl", {1001, CString(L"p w")}).str(),
              L"http://127.0.0.1:18080/crm.html?uid=1001&pwd=p%20w");
    EXPECT_EQ(WebAddress::FromClientIni("KnowUrl", {1001, CString(L"x")}).str(), L"");
    EXPECT_EQ(WebAddress::FromClientIni("NoSuchUrl", {}).str(), L"");
    EXPECT_EQ(WebAddress::FromClientIni("CrmUrl", {CString(L"1001"), CString(L"x")}).str(), L"");
}

}  // namespace
