#pragma once
// Records of the data store (CInfoMgr). Windows, tree items, tabs and window
// messages keep raw pointers to them, so the store never frees a record it
// holds before it is released itself.
#include <cstdint>
#include <string>
#include <vector>

// Wide text of the records. One place to switch to the window layer's string.
using RecordText = std::wstring;

// A visitor key or a second key: up to 32 bytes and a terminating NUL.
constexpr int VISITOR_KEY_BYTES = 32;
constexpr int VISITOR_KEY_SIZE = VISITOR_KEY_BYTES + 1;

// The first field of every record on which a conversation can be opened.
enum class PeerKind : std::int16_t {
    User = 0,
    Web = 1,
    Group = 2,
    SupUser = 4,
};

// Common head of the peer records: a receiver of a peer pointer tells the
// kinds apart by it. Carry peers as strPeerInfo* so the cast back is exact.
struct strPeerInfo {
    explicit strPeerInfo(PeerKind peerKind) : kind(peerKind) {}
    PeerKind kind;
};

// A colleague, or the operator himself (MyInfo).
struct strUserInfo : strPeerInfo {
    strUserInfo() : strPeerInfo(PeerKind::User) {}
    std::int16_t state = 0;  // 0 offline, 1 online, 2 busy, 3 away
    std::int32_t userId = 0;
    std::int32_t groupId = 0;  // company group; 10001 without a group list
    RecordText name;
    RecordText realName;
    RecordText mobile;
    RecordText telephone;
    RecordText qq;
    RecordText msn;
    RecordText email;
    RecordText greeting;
    std::int32_t typingPreview = 0;  // 1: sees what visitors type
    bool detailsLoaded = false;
    strUserInfo* next = nullptr;
};

// A visitor.
struct strWebInfo : strPeerInfo {
    static constexpr int CARD_TEXT_COUNT = 11;

    strWebInfo() : strPeerInfo(PeerKind::Web) {}
    std::int16_t state = 1;  // 1 asking or talking, 0 gone
    char visitorId[VISITOR_KEY_SIZE] = {};
    char secondId[VISITOR_KEY_SIZE] = {};
    std::int32_t siteId = 0;  // carried back in every frame about the visitor
    RecordText displayName;
    RecordText requestField2;
    RecordText requestField0;
    RecordText cardTexts[CARD_TEXT_COUNT];  // nothing writes them
    std::int64_t requestTime = 0;           // seconds since 1970; 0 once accepted
    bool shownFlag = false;                 // visitor card arrived
    strWebInfo* next = nullptr;
};

// A multi-person conversation; made by CInfoMgr::InsertGroup.
struct strGroupInfo : strPeerInfo {
    strGroupInfo() : strPeerInfo(PeerKind::Group) {}
    std::int32_t groupId = 0;
    std::vector<std::int32_t> memberIds;
};

// A supervised (mode 0) or joined (mode 1) visitor conversation.
struct supUser : strPeerInfo {
    supUser() : strPeerInfo(PeerKind::SupUser) {}
    char visitorId[VISITOR_KEY_SIZE] = {};
    std::int32_t webId = 0;
    std::int32_t userId = 0;     // the operator who serves the visitor
    std::int32_t managerId = 0;  // the supervising operator
    std::int32_t mode = 0;
    RecordText chatId;  // FindSupUser key
    supUser* next = nullptr;
};

struct strCompanyGroupInfo {
    std::int32_t groupId = 0;
    std::int32_t parentId = 0;  // 0 for a top group
    RecordText name;
    strCompanyGroupInfo* next = nullptr;
    std::int32_t reserved = 0;
};

// Assigns an operator to a company group.
struct strPreGroupInfo {
    std::int32_t groupId = 0;
    std::int32_t userId = 0;
    strPreGroupInfo* next = nullptr;
};

struct strPublicPhraseInfo {
    RecordText title;
    RecordText content;
    strPublicPhraseInfo* next = nullptr;
};

// The five fields of MSG_GET_AUTO_REPLY, in their order.
struct strAutoreply {
    std::int16_t enabled = 0;
    std::int16_t delay1 = 0;  // seconds
    RecordText text1;
    std::int16_t delay2 = 0;  // seconds
    RecordText text2;
};

// Who is logged on: the password in its stored form (CUtility::EncryptString).
struct strLogonInfo {
    static constexpr int PASSWORD_SIZE = 1024;

    std::int32_t userId = 0;
    char password[PASSWORD_SIZE] = {};
    bool remember = false;
};

// Only the store's accessor names it; no part of the client fills it.
struct strCallerInfo {};
