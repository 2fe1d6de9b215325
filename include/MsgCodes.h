#pragma once
// Server message codes and the separators inside payloads. A frame carries
// its code at bytes 3-4 (16-bit little-endian, compared as a signed value)
// and its payload from byte 5. In the names User means a colleague and Web
// a visitor.

// Payload separators.
constexpr char FIELD_SEPARATOR = 0x02;         // between fields
constexpr char RECORD_SEPARATOR = 0x03;        // between records
constexpr char RECORD_FIELD_SEPARATOR = 0x04;  // between the fields of one record

constexpr short MSG_CHAT_USER = 0x0001;
constexpr short MSG_CHAT_WEB = 0x0002;
constexpr short MSG_CHAT_GROUP = 0x0003;
constexpr short MSG_BLOCK_WEB = 0x0005;
constexpr short MSG_DIVERT = 0x0006;
constexpr short MSG_SMS_SEND = 0x0007;
constexpr short MSG_INPUT_STATE_USER = 0x0008;
constexpr short MSG_INPUT_STATE_WEB = 0x0009;
constexpr short MSG_SEND_FILE_USER = 0x0010;
constexpr short MSG_GROUP_QUIT = 0x0011;
constexpr short MSG_VIDEO_USER = 0x0012;
constexpr short MSG_VIDEO_WEB = 0x0013;
constexpr short MSG_AUDIO_USER = 0x0014;
constexpr short MSG_AUDIO_WEB = 0x0015;
constexpr short MSG_TALK_REFUSE_USER = 0x0016;
constexpr short MSG_TALK_REFUSE_WEB = 0x0017;
constexpr short MSG_STRL_USER = 0x0018;
constexpr short MSG_STRL_WEB = 0x0019;
constexpr short MSG_STRL_CANCEL_USER = 0x0020;
constexpr short MSG_STRL_CANCEL_WEB = 0x0021;
constexpr short MSG_STRL_REFUSE_USER = 0x0022;
constexpr short MSG_STRL_REFUSE_WEB = 0x0023;
constexpr short MSG_LOGON = 0x2000;
constexpr short MSG_CHANGE_STATE = 0x2001;
constexpr short MSG_GET_LEAVE_WORD = 0x2002;
constexpr short MSG_GET_SMS_INFO = 0x2005;
constexpr short MSG_MY_INFO = 0x2007;
constexpr short MSG_SET_MY_INFO = 0x2008;
constexpr short MSG_SET_PWD = 0x2009;
constexpr short MSG_BULLETIN = 0x2010;
constexpr short MSG_SET_SMS = 0x2013;
constexpr short MSG_GET_BULLETIN = 0x2016;
constexpr short MSG_WEB_INFO = 0x2018;
constexpr short MSG_GET_PHRASE = 0x2025;
constexpr short MSG_SET_AUTO_REPLY = 0x2026;
constexpr short MSG_GET_AUTO_REPLY = 0x2027;
constexpr short MSG_SET_INPUT_PREVIEW = 0x2028;
constexpr short MSG_INPUT_PREVIEW = 0x2029;
constexpr short MSG_VIDEO_INVITE_WEB = 0x2030;
constexpr short MSG_AUDIO_INVITE_WEB = 0x2031;
constexpr short MSG_LOGON_ELSEWHERE = 0x3000;
constexpr short MSG_USER_STATE_LIST = 0x3002;
constexpr short MSG_WEB_DIALOG = 0x4001;
constexpr short MSG_SEND_FILE_WEB = 0x4003;
constexpr short MSG_CHAT_REQ = 0x4008;
constexpr short MSG_SUPERVISE_USER = 0x5011;
constexpr short MSG_SUPERVISE_CHAT = 0x5012;
constexpr short MSG_INTERRUPT_DIALOG = 0x5013;
constexpr short MSG_TURN_DIALOG = 0x5014;
constexpr short MSG_USER_GROUP = 0x6001;
