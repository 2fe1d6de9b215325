// One frame (code and payload) through the bounds-checked frame reader and
// every reader of a payload that works without a window: chat requests,
// visitor records, the logon reply, company groups, group lines, the own
// details and the 0x02-separated texts of leave-words, bulletins,
// auto-replies and phrases.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "CFrameReader.h"
#include "CInfoMgr.h"
#include "FuzzFrame.h"
#include "MsgCodes.h"
#include "common/MyDetailsReply.h"
#include "common/PayloadText.h"
#include "main/GroupRecordMaker.h"
#include "main/LogonReply.h"
#include "main/UserGroupLoader.h"
#include "main/VisitorRecordMaker.h"
#include "requests/ChatRequestPayload.h"

namespace {

constexpr int kOwnId = 1001;
// Where the texts of the other frames begin.
constexpr int kFieldOffsets[] = {0, 1, 4};
// Where the texts of the frames about a visitor begin.
constexpr int kTextOffsets[] = {40, 41, 44, ChatRequestPayload::TEXT_OFFSET};

void ReadPlainly(const CFrameReader& frame) {
    static_cast<void>(frame.Code());
    for (int offset = -1; offset <= frame.PayloadLength() + 1; offset += 3) {
        static_cast<void>(frame.ByteAt(offset));
        static_cast<void>(frame.Int32At(offset));
        char key[VISITOR_KEY_SIZE];
        frame.KeyAt(offset, key);
    }
    // Split where texts begin, not at every offset: splitting every suffix costs
    // the square of the length and reaches nothing more.
    for (const int offset : kFieldOffsets)
        static_cast<void>(CFrameReader::Split(frame.TextFrom(offset), RECORD_SEPARATOR));
    for (const int offset : kTextOffsets)
        static_cast<void>(CFrameReader::Split(frame.TextFrom(offset), RECORD_SEPARATOR));
}

void ReadVisitor(const CFrameReader& frame) {
    static_cast<void>(ChatRequestPayload::Read(frame));
    for (const int offset : kTextOffsets) {
        const std::unique_ptr<strWebInfo> record = VisitorRecordMaker::FromHead(frame);
        if (!record) return;
        const std::string_view text = frame.TextFrom(offset);
        VisitorRecordMaker::FillFromChatLine(*record, text);
        VisitorRecordMaker::FillFromDialogText(*record, text);
        VisitorRecordMaker::FillFromFileText(*record, text);
        VisitorRecordMaker::FillFromTalkText(*record, text);
    }
}

void ReadTexts(const CFrameReader& frame) {
    for (const int offset : kFieldOffsets) {
        const std::string_view text = frame.TextFrom(offset);
        static_cast<void>(PayloadText::WideFields(text));
        static_cast<void>(PayloadText::Decimal(text));
        const LogonReply reply(text);
        static_cast<void>(reply.Rights());
        static_cast<void>(reply.Operators());
    }
}

// A logged-on store that knows a few colleagues, fresh for every input.
CInfoMgr& FreshStore() {
    CInfoMgr::Release();
    CInfoMgr& store = *CInfoMgr::Instance();
    store.SetLogonInfo(kOwnId, "", false);
    for (const int userId : {kOwnId, 1002, 1003}) {
        auto* user = new strUserInfo();
        user->userId = userId;
        user->name = L"operator";
        if (userId == kOwnId) {
            store.SetMyInfo(user);
        } else {
            store.InsertUser(user);
        }
    }
    return store;
}

void ReadIntoStore(const CFrameReader& frame) {
    CInfoMgr& store = FreshStore();
    static_cast<void>(GroupRecordMaker::FromLine(frame, store));
    UserGroupLoader::Apply(frame.TextFrom(0), store);
    static_cast<void>(MyDetailsReply::Store(frame.TextFrom(0)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzFrame input(data, size);
    const CFrameReader whole(input.Bytes(), input.Length());
    const CFrameReader handedOn = CFrameReader::FromCodeField(input.CodeField(), input.CodeFieldLength());
    if (whole.Code() != handedOn.Code() || whole.PayloadLength() != handedOn.PayloadLength()) std::abort();
    ReadPlainly(whole);
    ReadVisitor(whole);
    ReadTexts(whole);
    ReadIntoStore(whole);
    return 0;
}
