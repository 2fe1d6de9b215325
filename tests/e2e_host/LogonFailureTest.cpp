// The reason a failed logon is shown with, from the text table.
#include <gtest/gtest.h>

#include "LogonFailure.h"

namespace {

struct FailureCase {
    HostLogon::Outcome outcome;
    std::uint32_t refusal;
    const wchar_t* text;
};

TEST(LogonFailure, EachOutcomeAndRefusalHasItsText) {
    const FailureCase cases[] = {
        {HostLogon::Outcome::Refused, 1, L"用户名不存在！"},
        {HostLogon::Outcome::Refused, 2, L"密码错误！"},
        {HostLogon::Outcome::Refused, 0, L"服务器拒绝登录（错误代码 0）！"},
        {HostLogon::Outcome::Refused, 12, L"服务器拒绝登录（错误代码 12）！"},
        {HostLogon::Outcome::Unreachable, 2, L"连接服务器失败，请检查网络！"},
        {HostLogon::Outcome::NoAnswer, 2, L"登录超时，请重试！"},
    };
    for (const FailureCase& c : cases) {
        EXPECT_EQ(LogonFailure::Text(c.outcome, c.refusal), CString(c.text)) << static_cast<int>(c.outcome) << " "
                                                                             << c.refusal;
    }
}

}  // namespace
