#pragma once
// The store's record of a multi-person conversation that another operator
// started, made from its first line (MSG_CHAT_GROUP: int32 sender, int32
// group id, the line, 0x02, an int32 per member). There is no other message
// that starts a group: the line carries the members.
#include "CFrameReader.h"
#include "StoreRecords.h"

class CInfoMgr;

class GroupRecordMaker {
public:
    // The store's record of the line's group, made when the store has none:
    // its members are the sender and the listed members, the own operator
    // and operators the store does not know left out. A line without the
    // 0x02 lists nobody, so its record has no members, not even the sender.
    // Null when the payload ends inside the two ids.
    static strGroupInfo* FromLine(const CFrameReader& frame, CInfoMgr& store);
};
