#pragma once
// The process-wide data store of the logged-in client: the own record, the
// colleagues, visitors, company groups, assignments, public phrases,
// supervised conversations, group conversations and the client's settings.
//
// A record handed to an Insert operation belongs to the store. Windows keep
// raw pointers to records, so a record that leaves a list (ClearUser,
// DeleteWeb, a replaced MyInfo ...) is only unlinked; its memory lives until
// the store is released.
//
// The operator and visitor lists keep those whose state is not 0 (online,
// busy, away; a visitor still there) ahead of those whose state is 0, in
// arrival order within each part: the windows that walk the list from its
// head stop at the first offline operator or gone visitor.
#include <cstdint>
#include <memory>
#include <vector>

#include "CFont.h"
#include "OperatorList.h"
#include "StoreRecords.h"
#include "WinDefs.h"

class CInfoMgr {
public:
    static constexpr int FREE_TEL_SIZE = 1024;

    static CInfoMgr* Instance();
    static void Release();
    ~CInfoMgr();

    void InsertUser(strUserInfo* record);
    void InsertWeb(strWebInfo* record);
    void InsertCompanyGroup(strCompanyGroupInfo* record);
    void InsertPreGroup(strPreGroupInfo* record);
    void InsertPublicPharse(strPublicPhraseInfo* record);
    void InsertSupUser(supUser* record);
    // A new, empty group conversation with a group id of its own.
    strGroupInfo* InsertGroup();
    // A new, empty group conversation that another client started.
    strGroupInfo* InsertGroup(std::int32_t groupId);

    strUserInfo* FindUser(int userId) const;
    strWebInfo* FindWeb(const char* visitorKey) const;
    supUser* FindSupUser(const RecordText& chatId) const;
    strGroupInfo* FindGroup(std::int32_t groupId) const;
    // The content of the public phrase with that title; empty when none.
    RecordText FindPharse(const RecordText& title) const;

    // False for an operator the store does not hold. A non-empty name
    // replaces the operator's name.
    bool UpdateUser(int userId, int state, const RecordText& name);
    // False for a visitor the store does not hold. The long form also sets
    // the second key (cut to 32 bytes) and the first request text.
    bool UpdateWeb(const char* visitorKey, int state, int siteId, std::int64_t requestTime);
    bool UpdateWeb(const char* visitorKey, int state, int siteId, std::int64_t requestTime, const char* secondId,
                   const RecordText& requestField0);
    bool UpdateSupUser(const RecordText& chatId, int mode);
    void ClearUser();
    void DeleteWeb(const char* visitorKey);
    // Every supervision record of the visitor goes.
    void DeleteSupUser(const char* visitorKey);
    // That one supervision record goes.
    void DeleteSupUser(const supUser& record);

    // The own record; not a member of the operator list.
    void SetMyInfo(strUserInfo* record);
    strUserInfo* GetMyInfo() const { return MyInfo; }
    // The own details as MSG_SET_MY_INFO carries them: name, real name,
    // mobile, telephone, QQ, MSN, e-mail, greeting, 0x02-separated (GBK).
    // Fields that are missing keep their value.
    void SetMyInfo(const char* gbk, int length);

    void SetLogonInfo(int userId, const char* storedPassword, bool remember);
    const strLogonInfo* GetLogonInfo() const { return LogonInfo.get(); }
    // The logged-on user id; 0 before SetLogonInfo.
    int GetUserId() const { return LogonInfo ? LogonInfo->userId : 0; }

    void SetSendKey(int sendKey) { SendKey = sendKey; }
    int GetSendKey() const { return SendKey; }
    void SetTitle(const RecordText& title) { Title = title; }
    const RecordText& GetTitle() const { return Title; }
    // Copied, cut at a whole GBK character to fit.
    void SetFreeTel(const char* gbk);
    const char* GetFreeTel() const { return FreeTel; }
    void SetRemote(int remote) { Remote = remote; }
    int GetRemote() const { return Remote; }
    void SetAutoReply(int enabled, int delay1, const RecordText& text1, int delay2, const RecordText& text2);
    const strAutoreply& GetAutoReply() const { return AutoReplySet; }
    // Windows prefix a new visitor's name with it; InsertWeb counts it up.
    int GetWebNameNumber() const { return WebNameNumber; }

    strUserInfo* GetUserList() const { return operators_.Head(); }
    strWebInfo* GetWebList() const { return WebList; }
    supUser* GetListSupUser() const { return ListSupUser; }
    strCallerInfo* GetCaller() const { return Caller; }
    strCompanyGroupInfo* GetUserGroup() const { return UserGroup; }
    strPreGroupInfo* GetUserGroupPre() const { return UserGroupPre; }
    strPublicPhraseInfo* GetPublicPharse() const { return PublicPharse; }
    int GetUserGroupCount() const { return UserGroupCount; }
    int GetPreUserCount() const { return PreUserCount; }
    int GetUserCount() const { return UserCount; }
    int GetPharseCount() const { return PharseCount; }
    int GetSupUserCount() const { return SupUserCount; }

    // Settings the windows read and write themselves.
    RecordText CatchScreenKey;  // info.ini [CatchSrceen] SrceenKey
    int CatchScreenState = 0;   // info.ini [CatchSrceen] state
    int RequestState = 0;       // 1: accept chat requests at once
    // info.ini [Set]: Sound, request sounds; with AllSound too, a sound for
    // every line of an open conversation. Kept here so that a line reads no file.
    bool Sound = false;
    bool AllSound = false;
    int AutoStartState = 0;
    int AutoLoginState = 0;
    std::uint32_t Function = 0;  // rights bits of the logon reply
    int State3 = 0;              // load state: 0 at start, 2 after a lost link, 3 after the state list
    // The own state the operator chose last in this logon; a new logon
    // starts online. The logon reply shows it, and a main window that takes
    // over keeps it: the own record shows offline while the link is down.
    int ChosenState = 1;
    // No main window has had the logon's reply yet: a main window that takes
    // over waits for it in its turn.
    bool LogonReplyAwaited = false;
    int RobotState = 0;
    int RobotTime = 0;  // seconds
    bool Away = false;
    int AwayTime = 0;   // minutes
    int AwayState = 0;  // 2 busy or 3 away
    HBITMAP Frame = nullptr;
    // The client's fonts: "宋体" 9 points, plain and bold.
    CFont Font;
    CFont BoldFont;
    int QuickReplyIndex = 0;  // 0-2
    RecordText QuickReply[3];
    int Mode = 0;

private:
    CInfoMgr();

    strUserInfo* MyInfo = nullptr;
    strWebInfo* WebList = nullptr;
    supUser* ListSupUser = nullptr;
    strCallerInfo* Caller = nullptr;
    strCompanyGroupInfo* UserGroup = nullptr;
    strPreGroupInfo* UserGroupPre = nullptr;
    strPublicPhraseInfo* PublicPharse = nullptr;
    int UserGroupCount = 0;
    int PreUserCount = 0;
    int UserCount = 0;
    int PharseCount = 0;
    int SupUserCount = 0;
    int SendKey = 0;  // 0 Enter sends, 1 Ctrl+Enter sends
    std::unique_ptr<strLogonInfo> LogonInfo;
    RecordText Title;
    char FreeTel[FREE_TEL_SIZE] = {};
    int Remote = 0;
    strAutoreply AutoReplySet;
    int WebNameNumber = 1;
    std::int32_t nextGroupId_ = 0;
    OperatorList operators_;

    // Every record the store was given or made, linked or not.
    std::vector<std::unique_ptr<strUserInfo>> users_;
    std::vector<std::unique_ptr<strWebInfo>> webs_;
    std::vector<std::unique_ptr<strCompanyGroupInfo>> companyGroups_;
    std::vector<std::unique_ptr<strPreGroupInfo>> preGroups_;
    std::vector<std::unique_ptr<strPublicPhraseInfo>> phrases_;
    std::vector<std::unique_ptr<supUser>> supUsers_;
    std::vector<std::unique_ptr<strGroupInfo>> groups_;

    static std::unique_ptr<CInfoMgr> instance_;
};
