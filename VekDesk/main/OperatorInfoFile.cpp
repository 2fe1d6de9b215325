#include "main/OperatorInfoFile.h"

#include <algorithm>
#include <filesystem>

#include "CUtility.h"
#include "main/IdleAwayRule.h"
#include "PrivateFolder.h"

namespace {
constexpr int kTextCapacity = 1024;
constexpr int kMaxRobotState = 7;
constexpr int kMaxRobotDelaySeconds = 120;
// The options window stores up to 60 minutes; the idle check honours 10 at most.
constexpr int kMaxAwayMinutes = 10;
constexpr int kLastQuickReply = 2;
}  // namespace

OperatorInfoFile::OperatorInfoFile(int userId) : userId_(userId), file_(std::to_string(userId) + "\\info.ini") {}

const wchar_t* OperatorInfoFile::DefaultTitle() { return L"Vek在线客服"; }

bool OperatorInfoFile::Prepare() const {
    CUtility& utility = *CUtility::Instance();
    const std::string folder = utility.GetFullPath("%d", userId_);
    if (!sys::PrivateFolder::Secure(folder)) return false;
    if (std::filesystem::is_regular_file(utility.GetFullPath("%d\\info.ini", userId_))) return true;
    return utility.ExportFile(TEMPLATE_RESOURCE, file_.c_str()) && sys::PrivateFolder::Secure(folder);
}

void OperatorInfoFile::LoadInto(CInfoMgr& store) const {
    store.SetTitle(LoadTitle());
    if (store.Function & RIGHT_ROBOT) {
        store.RobotState = std::clamp(ReadInt("Robot", "State"), 0, kMaxRobotState);
        store.RobotTime = std::clamp(ReadInt("Robot", "Time"), 1, kMaxRobotDelaySeconds);
    }
    store.Away = ReadInt("CState", "Change") != 0;
    store.AwayState = std::clamp(ReadInt("CState", "State"), IdleAwayRule::STATE_BUSY, IdleAwayRule::STATE_AWAY);
    store.AwayTime = std::clamp(ReadInt("CState", "Time"), 1, kMaxAwayMinutes);
    store.SetSendKey(ReadInt("Set", "SendKey") == 1 ? 1 : 0);
    store.Sound = ReadInt("Set", "Sound") != 0;
    store.AllSound = ReadInt("Set", "AllSound") != 0;
    store.QuickReplyIndex = std::clamp(ReadInt("Reply", "Index"), 0, kLastQuickReply);
    store.QuickReply[0] = ReadText(L"Reply", L"Rp1");
    store.QuickReply[1] = ReadText(L"Reply", L"Rp2");
    store.QuickReply[2] = ReadText(L"Reply", L"Rp3");
    store.CatchScreenKey = ReadText(L"CatchSrceen", L"SrceenKey");
    store.CatchScreenState = ReadInt("CatchSrceen", "state");
    store.RequestState = ReadInt("Request", "State");
}

int OperatorInfoFile::ExitMode() const { return ReadInt("ExitMode", "state"); }

int OperatorInfoFile::ReadInt(const char* section, const char* key) const {
    return CUtility::Instance()->ReadIniInt(section, key, file_.c_str());
}

// Wide reads take the file in its own encoding (the template is UTF-8).
RecordText OperatorInfoFile::ReadText(const wchar_t* section, const wchar_t* key) const {
    CUtility& utility = *CUtility::Instance();
    wchar_t buffer[kTextCapacity] = {};
    int size = kTextCapacity;
    utility.ReadIniStringW(section, key, buffer, size, utility.CToW(file_).c_str());
    return RecordText(buffer, static_cast<std::size_t>(size));
}

RecordText OperatorInfoFile::LoadTitle() const {
    RecordText title = ReadText(L"Info", L"Title");
    if (!title.empty()) return title;
    CUtility& utility = *CUtility::Instance();
    utility.WriteIniString("Info", "Title", utility.WToC(DefaultTitle()).c_str(), file_.c_str());
    return DefaultTitle();
}
