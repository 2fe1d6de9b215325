#pragma once
// Makes the store's record of a visitor the main window first hears of from
// a frame about the visitor. Every such frame starts with the visitor head:
// int32 site number, int32, the 32-byte visitor key.
#include <memory>
#include <string_view>

#include "CFrameReader.h"
#include "StoreRecords.h"

class VisitorRecordMaker {
public:
    static constexpr int HEAD_BYTES = 40;
    static constexpr int KEY_OFFSET = 8;

    // Site number, key and state 1; null when the payload ends inside the head.
    static std::unique_ptr<strWebInfo> FromHead(const CFrameReader& frame);

    // The store's visitor-name number in decimal, "_" and the name: the name
    // is copied as it came, never used as a format.
    static RecordText DisplayName(std::string_view gbkName);

    // A visitor line (MSG_CHAT_WEB, text at payload byte 41): the line, then
    // name, third request text, second key, first request text.
    static void FillFromChatLine(strWebInfo& record, std::string_view text);
    // A visitor who opened the web chat window (MSG_WEB_DIALOG, text at 41):
    // name, third request text, second key, first request text.
    static void FillFromDialogText(strWebInfo& record, std::string_view text);
    // A visitor's file (MSG_SEND_FILE_WEB, text at 44): a field that is not
    // read, the name, then the third request text.
    static void FillFromFileText(strWebInfo& record, std::string_view text);
    // A visitor's audio, video or remote-assistance frame (text at 40): the
    // name, then the third request text.
    static void FillFromTalkText(strWebInfo& record, std::string_view text);

private:
    // The fields from the name on: name, third text, second key, first text.
    static void FillRequestFields(strWebInfo& record, std::string_view fromName);
    // Splits into at most `most` parts; the last keeps the rest, separators and all.
    static std::vector<std::string_view> SplitAtMost(std::string_view text, std::size_t most);
    // No separator after the first byte: the text is the name whole, unprefixed.
    static bool IsBareName(std::string_view text);
};
