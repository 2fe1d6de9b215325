/*
 * Holds the client's in-memory lists of operators, visitor sessions, groups, preset groups, public
 * phrases and support users, as one shared instance that Instance creates and Release destroys.
 * Each insert takes ownership of a heap record in a vector of unique_ptr, while the public list
 * heads chain the same records through their next fields, so unlinking a record takes it off a
 * list without freeing it. Visitor records keep every record whose state is not 0 ahead of those
 * whose state is 0, and state updates move a record across that boundary. Operators are handed to
 * operators_ rather than to a chain here.
 */
#include "CInfoMgr.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string_view>

#include "CFrameReader.h"
#include "Gbk.h"
#include "MsgCodes.h"

namespace {

// Visitor keys are compared over this many bytes at most, and strncmp stops earlier at a NUL in
// either key.
constexpr size_t KEY_BYTES = static_cast<size_t>(VISITOR_KEY_BYTES);

// Takes ownership of a record; false for null or one already owned, which
// must not be linked twice.
template <typename Record>
bool Own(std::vector<std::unique_ptr<Record>>& owned, Record* record) {
    if (!record) return false;
    // A linear search by address, so inserting n records costs on the order of n squared
    // comparisons in total.
    const bool known = std::any_of(owned.begin(), owned.end(),
                                   [record](const std::unique_ptr<Record>& r) { return r.get() == record; });
    // From here the vector owns the record, and it is freed only when its vector entry goes, not
    // when it is unlinked from a list.
    if (!known) owned.emplace_back(record);
    return !known;
}

template <typename Record>
void Append(Record*& head, Record* record) {
    // Cleared first so that a record still holding an old next pointer does not drag another chain
    // in behind it.
    record->next = nullptr;
    // The walk goes by the address of each link, so an empty list (head null) and a filled one are
    // handled alike: the loop stops at the null link, which is then overwritten.
    Record** link = &head;
    while (*link) link = &(*link)->next;
    *link = record;
}

template <typename Record>
void OwnAndAppend(std::vector<std::unique_ptr<Record>>& owned, Record*& head, int& count, Record* record) {
    // A refused record (null or already owned) is neither linked nor counted, so the count matches
    // the records linked through this path.
    if (!Own(owned, record)) return;
    Append(head, record);
    ++count;
}

// Links a record with a state behind the last one whose state is not 0 when
// its own state is not 0, else at the end.
template <typename Record>
void LinkKeepingLiveFirst(Record*& head, Record* record) {
    // A record with state 0 always goes to the very end.
    if (record->state == 0) return Append(head, record);
    // With states 2, 1, 0, 0 and a new record of state 3, the walk stops at the first 0, so the
    // new record becomes third: behind the live ones in arrival order and ahead of the 0 ones.
    Record** link = &head;
    while (*link && (*link)->state != 0) link = &(*link)->next;
    record->next = *link;
    *link = record;
}

// Unlinks the first record that matches; null when none does.
template <typename Record, typename Match>
Record* Unlink(Record*& head, Match match) {
    // link points at the pointer that holds the current record, so removing the head and removing
    // a middle record are the same assignment.
    for (Record** link = &head; *link; link = &(*link)->next) {
        if (!match(**link)) continue;
        Record* found = *link;
        *link = found->next;
        // next is cleared so that the detached record can be linked again by Append or
        // LinkKeepingLiveFirst.
        found->next = nullptr;
        return found;
    }
    return nullptr;
}

template <typename Record, typename Match>
Record* FindFirst(Record* head, Match match) {
    for (Record* record = head; record; record = record->next) {
        if (match(*record)) return record;
    }
    return nullptr;
}

// Moves a record whose state changed between 0 and not 0 to its place.
template <typename Record>
void ChangeState(Record*& head, Record* record, int state) {
    // moves is true only when exactly one of the old and new states is 0: a change from 1 to 2
    // keeps the record's place, and a change from 0 to 2 moves it ahead of the 0 records.
    const bool moves = (record->state == 0) != (state == 0);
    // Stored before relinking because LinkKeepingLiveFirst reads the new state; the value is
    // narrowed to 16 bits.
    record->state = static_cast<std::int16_t>(state);
    if (!moves) return;
    // Unlinks by address; the record is expected to be in this list already.
    Unlink(head, [record](const Record& r) { return &r == record; });
    LinkKeepingLiveFirst(head, record);
}

bool SameKey(const char* storedKey, const char* key) { return std::strncmp(storedKey, key, KEY_BYTES) == 0; }

// Copies 8-bit text into a fixed field, cut at a whole GBK character so that
// its NUL fits.
template <size_t Size>
void CopyCut(char (&field)[Size], const char* gbk) {
    // Cuts the text to Size - 1 bytes with the GBK helper, so a two-byte character that would
    // straddle the limit is dropped whole; null text becomes an empty field.
    const std::string cut = sys::Gbk::CutToBytes(gbk ? std::string_view(gbk) : std::string_view(), Size - 1);
    // The whole field is zeroed first, so no old bytes stay after a shorter value and the last
    // byte is always NUL.
    std::memset(field, 0, Size);
    std::memcpy(field, cut.data(), cut.size());
}

}  // namespace

// Created on the first Instance call and destroyed by Release; a later Instance call builds a
// fresh, empty manager.
std::unique_ptr<CInfoMgr> CInfoMgr::instance_;

CInfoMgr::CInfoMgr() {
    // CreatePointFont takes tenths of a point, so 90 gives a 9-point font.
    Font.CreatePointFont(90, L"宋体");
    LOGFONTW bold;
    // The bold font copies every metric of Font and changes only the weight, so the two draw at
    // the same size.
    Font.GetLogFont(&bold);
    bold.lfWeight = FW_BOLD;
    BoldFont.CreateFontIndirect(&bold);
}

CInfoMgr* CInfoMgr::Instance() {
    if (!instance_) instance_.reset(new CInfoMgr());
    return instance_.get();
}

void CInfoMgr::Release() { instance_.reset(); }

CInfoMgr::~CInfoMgr() = default;

void CInfoMgr::InsertUser(strUserInfo* record) {
    // Only a newly owned record is passed on to operators_ and counted.
    if (!Own(users_, record)) return;
    operators_.Insert(record);
    ++UserCount;
}

void CInfoMgr::InsertWeb(strWebInfo* record) {
    if (!Own(webs_, record)) return;
    // Puts the new session with the live ones when its state is not 0, else at the end.
    LinkKeepingLiveFirst(WebList, record);
    ++WebNameNumber;
}

void CInfoMgr::InsertCompanyGroup(strCompanyGroupInfo* record) { OwnAndAppend(companyGroups_, UserGroup, UserGroupCount, record); }

void CInfoMgr::InsertPreGroup(strPreGroupInfo* record) { OwnAndAppend(preGroups_, UserGroupPre, PreUserCount, record); }

void CInfoMgr::InsertPublicPharse(strPublicPhraseInfo* record) { OwnAndAppend(phrases_, PublicPharse, PharseCount, record); }

void CInfoMgr::InsertSupUser(supUser* record) { OwnAndAppend(supUsers_, ListSupUser, SupUserCount, record); }

strGroupInfo* CInfoMgr::InsertGroup() {
    // Group ids travel to the server: start from the clock so that two
    // clients rarely pick the same one, then count up.
    if (nextGroupId_ == 0) nextGroupId_ = static_cast<std::int32_t>(std::time(nullptr) & 0x3FFFFFFF) + 1;
    // The seed is the clock masked to 30 bits plus 1, so it is positive and leaves about 2^30 ids
    // before int32 runs out; with masked time 1000 the ids are 1001, 1002 and on.
    return InsertGroup(nextGroupId_++);
}

// The id is not checked against existing groups, and FindGroup returns the first group that has
// it.
strGroupInfo* CInfoMgr::InsertGroup(std::int32_t groupId) {
    groups_.push_back(std::make_unique<strGroupInfo>());
    groups_.back()->groupId = groupId;
    return groups_.back().get();
}

strGroupInfo* CInfoMgr::FindGroup(std::int32_t groupId) const {
    const auto found = std::find_if(groups_.begin(), groups_.end(),
                                    [groupId](const std::unique_ptr<strGroupInfo>& g) { return g->groupId == groupId; });
    return found == groups_.end() ? nullptr : found->get();
}

strUserInfo* CInfoMgr::FindUser(int userId) const { return operators_.Find(userId); }

strWebInfo* CInfoMgr::FindWeb(const char* visitorKey) const {
    if (!visitorKey) return nullptr;
    // A visitor matches on the first KEY_BYTES bytes of its visitorId, and the first match in list
    // order wins, so live sessions are found before closed ones.
    return FindFirst(WebList, [visitorKey](const strWebInfo& r) { return SameKey(r.visitorId, visitorKey); });
}

supUser* CInfoMgr::FindSupUser(const RecordText& chatId) const {
    return FindFirst(ListSupUser, [&chatId](const supUser& r) { return r.chatId == chatId; });
}

RecordText CInfoMgr::FindPharse(const RecordText& title) const {
    const strPublicPhraseInfo* phrase =
        FindFirst(PublicPharse, [&title](const strPublicPhraseInfo& r) { return r.title == title; });
    // An unknown title gives an empty text, the same as a phrase whose content is empty.
    return phrase ? phrase->content : RecordText();
}

bool CInfoMgr::UpdateUser(int userId, int state, const RecordText& name) {
    strUserInfo* record = FindUser(userId);
    if (!record) return false;
    operators_.ChangeState(record, static_cast<std::int16_t>(state));
    // An empty name keeps the stored one, so callers can change only the state.
    if (!name.empty()) record->name = name;
    return true;
}

bool CInfoMgr::UpdateWeb(const char* visitorKey, int state, int siteId, std::int64_t requestTime) {
    strWebInfo* record = FindWeb(visitorKey);
    if (!record) return false;
    // May move the record across the live/closed boundary before siteId and requestTime are
    // written.
    ChangeState(WebList, record, state);
    record->siteId = siteId;
    record->requestTime = requestTime;
    return true;
}

bool CInfoMgr::UpdateWeb(const char* visitorKey, int state, int siteId, std::int64_t requestTime, const char* secondId,
                         const RecordText& requestField0) {
    if (!UpdateWeb(visitorKey, state, siteId, requestTime)) return false;
    // Looked up again because the four-argument overload returns only success; after that success
    // the same key finds the same record, so this is not null.
    strWebInfo* record = FindWeb(visitorKey);
    CopyCut(record->secondId, secondId);
    record->requestField0 = requestField0;
    return true;
}

bool CInfoMgr::UpdateSupUser(const RecordText& chatId, int mode) {
    supUser* record = FindSupUser(chatId);
    if (record) record->mode = mode;
    return record != nullptr;
}

void CInfoMgr::ClearUser() {
    operators_.Clear();
    // The count is reset along with operators_; the records stay owned by users_.
    UserCount = 0;
}

void CInfoMgr::DeleteWeb(const char* visitorKey) {
    if (!visitorKey) return;
    // Only the first matching record is unlinked, and it stays owned by webs_.
    Unlink(WebList, [visitorKey](const strWebInfo& r) { return SameKey(r.visitorId, visitorKey); });
}

void CInfoMgr::DeleteSupUser(const char* visitorKey) {
    // After the null check, the loop repeats until no record matches, so every support user with
    // this visitor key is unlinked and counted down once.
    if (!visitorKey) return;
    while (Unlink(ListSupUser, [visitorKey](const supUser& r) { return SameKey(r.visitorId, visitorKey); })) --SupUserCount;
}

void CInfoMgr::DeleteSupUser(const supUser& record) {
    // Matches by address, so a different record with equal fields is not removed.
    if (Unlink(ListSupUser, [&record](const supUser& r) { return &r == &record; })) --SupUserCount;
}

void CInfoMgr::SetMyInfo(strUserInfo* record) {
    // Own refuses a record it already holds, so passing a known user again only changes MyInfo.
    if (record) Own(users_, record);
    // A null record clears MyInfo, after which the text overload does nothing.
    MyInfo = record;
}

void CInfoMgr::SetMyInfo(const char* gbk, int length) {
    if (!MyInfo || !gbk || length <= 0) return;
    // The payload fields fill these texts in order: the first field goes to name, the eighth to
    // greeting.
    RecordText* const texts[] = {&MyInfo->name, &MyInfo->realName, &MyInfo->mobile, &MyInfo->telephone,
                                 &MyInfo->qq,   &MyInfo->msn,      &MyInfo->email,  &MyInfo->greeting};
    const std::string_view payload(gbk, static_cast<size_t>(length));
    // Text after the first NUL within length is ignored before splitting on FIELD_SEPARATOR.
    const std::vector<std::string_view> fields = CFrameReader::Split(payload.substr(0, payload.find('\0')), FIELD_SEPARATOR);
    // Fields beyond eight are dropped and missing ones leave their texts as they were; three
    // fields set only name, realName and mobile.
    for (size_t i = 0; i < fields.size() && i < std::size(texts); ++i) *texts[i] = sys::Gbk::ToWide(fields[i]);
}

void CInfoMgr::SetLogonInfo(int userId, const char* storedPassword, bool remember) {
    // Created once and then reused, so later calls overwrite the same record.
    if (!LogonInfo) LogonInfo = std::make_unique<strLogonInfo>();
    LogonInfo->userId = userId;
    CopyCut(LogonInfo->password, storedPassword);
    LogonInfo->remember = remember;
}

void CInfoMgr::SetFreeTel(const char* gbk) {
    CopyCut(FreeTel, gbk);
}

void CInfoMgr::SetAutoReply(int enabled, int delay1, const RecordText& text1, int delay2, const RecordText& text2) {
    // Each number is narrowed to 16 bits.
    AutoReplySet.enabled = static_cast<std::int16_t>(enabled);
    AutoReplySet.delay1 = static_cast<std::int16_t>(delay1);
    AutoReplySet.text1 = text1;
    AutoReplySet.delay2 = static_cast<std::int16_t>(delay2);
    AutoReplySet.text2 = text2;
}
