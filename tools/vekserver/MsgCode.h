/*
 * Holds the message codes as 16-bit signed constants, the type OperatorSession::Send takes for a
 * code. They are listed in rising order of value, and their high byte falls into a few groups:
 * 0x00, 0x20, 0x30, 0x40, 0x50 and 0x60.
 */
#pragma once
// The message codes the server reads or writes.
#include <cstdint>

namespace MsgCode {
constexpr std::int16_t ChatUser = 0x0001;
constexpr std::int16_t ChatWeb = 0x0002;
constexpr std::int16_t ChatGroup = 0x0003;
constexpr std::int16_t InputStateUser = 0x0008;
constexpr std::int16_t InputStateWeb = 0x0009;
constexpr std::int16_t SendFileUser = 0x0010;
constexpr std::int16_t GroupQuit = 0x0011;
constexpr std::int16_t VideoUser = 0x0012;
constexpr std::int16_t AudioUser = 0x0014;
constexpr std::int16_t TalkRefuseUser = 0x0016;
constexpr std::int16_t StrlUser = 0x0018;
constexpr std::int16_t StrlCancelUser = 0x0020;
constexpr std::int16_t StrlRefuseUser = 0x0022;
// From here the codes start at 0x2000. The small codes above all have a high byte of zero.
constexpr std::int16_t Logon = 0x2000;
constexpr std::int16_t ChangeState = 0x2001;
constexpr std::int16_t GetLeaveWord = 0x2002;
constexpr std::int16_t MyInfo = 0x2007;
constexpr std::int16_t Bulletin = 0x2010;
constexpr std::int16_t GetBulletin = 0x2016;
constexpr std::int16_t GetPhrase = 0x2025;
constexpr std::int16_t GetAutoReply = 0x2027;
constexpr std::int16_t LogonElsewhere = 0x3000;
constexpr std::int16_t UserStateList = 0x3002;
constexpr std::int16_t WebDialog = 0x4001;
constexpr std::int16_t ChatReq = 0x4008;
constexpr std::int16_t TurnDialog = 0x5014;
constexpr std::int16_t UserGroup = 0x6001;
}  // namespace MsgCode
