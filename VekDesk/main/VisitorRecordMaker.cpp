#include "main/VisitorRecordMaker.h"

#include <cstring>
#include <string>

#include "CInfoMgr.h"
#include "CUtility.h"
#include "MsgCodes.h"

std::unique_ptr<strWebInfo> VisitorRecordMaker::FromHead(const CFrameReader& frame) {
    auto record = std::make_unique<strWebInfo>();
    const std::optional<std::int32_t> siteId = frame.Int32At(0);
    if (!siteId || !frame.KeyAt(KEY_OFFSET, record->visitorId)) return nullptr;
    record->siteId = *siteId;
    record->state = 1;
    return record;
}

RecordText VisitorRecordMaker::DisplayName(std::string_view gbkName) {
    return std::to_wstring(CInfoMgr::Instance()->GetWebNameNumber()) + L"_" + CUtility::Instance()->CToW(gbkName);
}

void VisitorRecordMaker::FillFromChatLine(strWebInfo& record, std::string_view text) {
    if (IsBareName(text)) {
        record.displayName = CUtility::Instance()->CToW(text);
        return;
    }
    FillRequestFields(record, SplitAtMost(text, 2)[1]);
}

void VisitorRecordMaker::FillFromDialogText(strWebInfo& record, std::string_view text) {
    if (IsBareName(text)) {
        record.displayName = CUtility::Instance()->CToW(text);
        return;
    }
    FillRequestFields(record, text);
}

void VisitorRecordMaker::FillFromFileText(strWebInfo& record, std::string_view text) {
    if (IsBareName(text)) {
        record.displayName = CUtility::Instance()->CToW(text);
        return;
    }
    const std::vector<std::string_view> fields = SplitAtMost(text, 3);
    record.displayName = DisplayName(fields[1]);
    if (fields.size() > 2) record.requestField2 = CUtility::Instance()->CToW(fields[2]);
}

void VisitorRecordMaker::FillFromTalkText(strWebInfo& record, std::string_view text) {
    const std::vector<std::string_view> fields = SplitAtMost(text, 2);
    record.displayName = DisplayName(fields[0]);
    if (fields.size() > 1) record.requestField2 = CUtility::Instance()->CToW(fields[1]);
}

void VisitorRecordMaker::FillRequestFields(strWebInfo& record, std::string_view fromName) {
    const std::vector<std::string_view> fields = SplitAtMost(fromName, 4);
    record.displayName = DisplayName(fields[0]);
    if (fields.size() > 1) record.requestField2 = CUtility::Instance()->CToW(fields[1]);
    if (fields.size() > 2) {
        const std::string_view secondKey = fields[2].substr(0, VISITOR_KEY_BYTES);
        std::memcpy(record.secondId, secondKey.data(), secondKey.size());
    }
    if (fields.size() > 3) record.requestField0 = CUtility::Instance()->CToW(fields[3]);
}

std::vector<std::string_view> VisitorRecordMaker::SplitAtMost(std::string_view text, std::size_t most) {
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < most) {
        const std::size_t at = text.find(FIELD_SEPARATOR);
        if (at == std::string_view::npos) break;
        parts.push_back(text.substr(0, at));
        text.remove_prefix(at + 1);
    }
    parts.push_back(text);
    return parts;
}

bool VisitorRecordMaker::IsBareName(std::string_view text) {
    return text.size() < 2 || text.find(FIELD_SEPARATOR, 1) == std::string_view::npos;
}
