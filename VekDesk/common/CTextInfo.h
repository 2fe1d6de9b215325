#pragma once
// The user-interface texts of VekDesk: 237 keyed texts with built-in Chinese
// defaults, replaced from the section [Translation] of the language file
// "Language\<name>.ini" named by [Info] Language of VekClient.ini. Loaded
// once, on the first Instance(), and kept until Release().
//
// Callers show a text, copy it or use it as the format of their own message.
// A translation keeps the printf placeholders of its default, in order, or it
// is not taken, so a text's placeholders are always those of its default.
#include <array>

#include "CString.h"

class CTextInfo {
public:
    // One entry per text, in table order. Both UserListStatus (the fourth
    // status word) and UserList (the title of the operator list) read the
    // key "UserList" of the language file.
    enum Key : int {
        Online, Busy, Away, UserListStatus, Management, SystemSettings, SMSSettings, PhraseSettings,
        ViewLeaveWord, ViewHistory, CallerInfo, Statistic, Help, Show, Hide, Exit, SendMsg, EditWebInfo,
        Enter, CtrlEnter, Start, Study, Revert, RobotSet, Send, ToSendEdit, Video, Audio, VideoSet, WebList,
        UserList, ChatTitle, GroupTitle, FindType, FindTypeWeb, FindTypeUser, Page, Remote, History,
        SystemMsg, UT0055, UT0056, UT0057, UT0058, UT0069, UT0070, UT0097, UT0098, UT0099, UT0100, UT0108,
        UT0109, UT0121, UT0122, UT0123, UT0124, UT0125, UT0126, UT0127, UT0128, UT0129, UT0130, UT0131,
        UT0132, UT0133, UT0134, UT0135, UT0136, UT0137, UT0138, MT0002, MT0003, MT0004, MT0005, MT0006,
        MT0007, MT0008, MT0009, MT0010, MT0011, MT0012, MT0013, MT0014, MT0015, MT0016, MT0017, MT0018,
        MT0019, MT0020, MT0021, MT0022, MT0023, MT0024, MT0025, MT0026, MT0027, MT0028, MT0029, MT0030,
        MT0031, MT0032, MT0033, MT0034, MT0035, MT0036, MT0037, MT0038, MT0039, MT0040, MT0041, MT0042,
        MT0043, MT0044, MT0045, MT0046, MT0047, MT0048, MT0049, MT0050, MT0051, MT0052, MT0053, MT0054,
        MT0055, MT0056, MT0057, MT0058, MT0059, MT0060, MT0061, MT0062, MT0063, MT0064, MT0065, MT0066,
        MT0067, MT0068, MT0069, MT0070, MT0071, MT0072, MT0073, MT0074, MT0075, MT0076, MT0077, MT0078,
        MT0079, MT0080, MT0081, MT0082, MT0083, MT0084, MT0085, MT0086, MT0087, MT0088, MT0089, MT0090,
        MT0091, MT0092, MT0093, MT0094, MT0095, MT0096, MT0097, MT0098, MT0099, MT0100, MT0101, MT0102,
        MT0103, MT0104, MT0105, MT0106, MT0107, MT0108, MT0109, MT0110, MT0111, MT0112, MT0113, MT0114,
        MT0115, MT0116, MT0117, MT0118, MT0119, MT0120, MT0121, MT0122, MT0123, MT0124, MT0125, MT0126,
        MT0127, MT0128, MT0129, MT0130, MT0131, MT0132, MT0133, MT0134, MT1000, MT1003, MT1004, MT1005,
        MT1006, MT1007, MT1008, MT1009, MT1010, MT1011, MT1012, MV0001, MV0002, MV0003, MV0004, MV0005,
        MV0006, MV0007, MV0008, MV0009, MV0010, MV0011, MV0012, MV0013, MV0014, MV0015, MV0017, MV0018,
        MV0019, MV0020, MV0021, MV0022, MV0023, MV0024,
        KeyCount
    };

    static CTextInfo* Instance();
    static void Release();
    // The current text of the entry, from the one instance.
    static const CString& Text(Key key) { return Instance()->Get(key); }

    CTextInfo();
    CTextInfo& operator=(const CTextInfo& other) = default;

    // The current text of the entry.
    const CString& Get(Key key) const;
    // The entry's text with its one text placeholder (%s) filled with the
    // value and "%%" read as "%"; the value is taken as it stands.
    CString Fill(Key key, const CString& value) const;
    // The same for an entry whose one placeholder is a number (%d).
    CString Fill(Key key, int value) const;
    // An error code in lower-case hexadecimal, at least 6 wide, blank-padded.
    CString FillHexCode(Key key, unsigned value) const;

    // Empties every text.
    void InstanceStr();
    // Fills every text from the language file or with its default; true.
    bool LoadText();

private:
    static constexpr int kPathCapacity = 260;
    static constexpr int kLanguageNameCapacity = 206;

    void SetLanguagePath();
    // Reads one key of [Translation] of the language file into `buffer` of
    // `capacity` characters, cut to fit; false when the file gives no text.
    bool GetString(const wchar_t* key, wchar_t* buffer, int capacity);
    // The file's text for the entry when it gives one with the placeholders
    // of the default, else the default.
    CString TextFor(Key key);

    std::array<CString, KeyCount> m_texts;
    char m_szLanguagePath[kPathCapacity] = {};

    static CTextInfo* _instance;
};
