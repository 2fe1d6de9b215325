// A downloaded settings template becomes the settings file; Client.inf keeps
// the company and logon values of the old Client.ini.
#include "SettingsTemplate.h"

#include <gtest/gtest.h>

#include "Gbk.h"
#include "IniFile.h"
#include "TestProgramFolder.h"
#include "UpdateFiles.h"

namespace fs = std::filesystem;
using UpdateFiles::Read;
using UpdateFiles::Write;

namespace {

// Converts wide text to GBK bytes, the encoding the settings files are written in.
std::string Gbk(const wchar_t* text) { return sys::Gbk::FromWide(text); }

// The old Client.ini takes the template's layout. Values in Co. and Logon come from the old file
// unless they are empty there, sections found only in the old file are dropped, and the template
// is deleted.
TEST(SettingsTemplate, ClientIniKeepsItsCompanyAndLogonValues) {
    const fs::path folder = TestProgramFolder::Path();
    Write(folder / "Client.ini", "[Co.]\r\nId=7\r\nName=" + Gbk(L"甲公司") +
                                     "\r\n[Logon]\r\nId=1001\r\nPwd=secret\r\nSendType=\r\n[Old]\r\nk=gone\r\n");
    Write(folder / "Client.inf", "[Co.]\r\nId=0\r\nName=\r\n[Logon]\r\nId=\r\nSendType=2\r\n[New]\r\nk=v\r\n");

    ASSERT_TRUE(IsSettingsTemplate("Client.inf"));
    InstallSettingsTemplate("Client.inf");

    EXPECT_FALSE(fs::exists(folder / "Client.inf"));
    const sys::IniFile ini(folder / "Client.ini");
    EXPECT_EQ(ini.ReadA("Co.", "Id"), "7");
    EXPECT_EQ(ini.ReadA("Co.", "Name"), Gbk(L"甲公司"));
    EXPECT_EQ(ini.ReadA("Logon", "Id"), "1001");
    EXPECT_EQ(ini.ReadA("Logon", "Pwd"), "secret");
    // An empty old value does not override, so the template's 2 is kept.
    EXPECT_EQ(ini.ReadA("Logon", "SendType"), "2");  // empty before: the template's stays
    EXPECT_EQ(ini.ReadA("New", "k"), "v");
    EXPECT_EQ(ini.ReadA("Old", "k"), std::nullopt);
}

// Only a top-level Client.inf is merged. The same name in a subfolder, given with a backslash, and
// a lower-case client.inf each replace their .ini byte for byte, and an .ini name is not a
// template.
TEST(SettingsTemplate, OtherTemplatesReplaceTheirSettingsWhole) {
    const fs::path folder = TestProgramFolder::Path();
    Write(folder / "conf" / "Client.ini", "[Logon]\r\nId=1001\r\n");
    Write(folder / "conf" / "Client.inf", "[Logon]\r\nId=\r\n");
    Write(folder / "client.inf", "[a]\r\nb=c\r\n");

    InstallSettingsTemplate("conf\\Client.inf");
    InstallSettingsTemplate("client.inf");

    EXPECT_EQ(Read(folder / "conf" / "Client.ini"), "[Logon]\r\nId=\r\n");
    EXPECT_EQ(Read(folder / "client.ini"), "[a]\r\nb=c\r\n");
    EXPECT_FALSE(IsSettingsTemplate("Client.ini"));
}

// With no template on disk, the install leaves the existing settings file unchanged.
TEST(SettingsTemplate, AMissingTemplateKeepsTheSettings) {
    const fs::path folder = TestProgramFolder::Path();
    Write(folder / "Client.ini", "[Logon]\r\nId=1001\r\n");
    InstallSettingsTemplate("Client.inf");
    EXPECT_EQ(Read(folder / "Client.ini"), "[Logon]\r\nId=1001\r\n");
}

}  // namespace
