/*
 * Looks up a bulletin's Bid through prepared, parameterised queries on the shared user database.
 * Each lookup prepares its command and binds its parameters in the order of the question marks. It
 * then reads the answer through FirstBid, where 0 stands for not found.
 */
#include "requests/BulletinKey.h"

#include "common/CUserDatabase.h"

int BulletinKey::OfStored(int senderId, const std::wstring& time, const std::wstring& content) {
    CUserDatabase& database = *CUserDatabase::Instance();
    if (!database.PrepareCommand("SELECT Bid FROM Bulletin WHERE Uid=? AND BTime=? AND BContent=?")) return 0;
    database.AddParameter("Uid", senderId, 0, adInteger, adParamInput);
    database.AddParameter("BTime", time, 0, adDBTimeStamp, adParamInput);
    database.AddParameter("BContent", content, static_cast<long>(content.size()), adVarChar, adParamInput);
    return FirstBid();
}

int BulletinKey::OfNewest(int senderId, const std::wstring& content) {
    CUserDatabase& database = *CUserDatabase::Instance();
    if (!database.PrepareCommand("SELECT TOP 1 Bid FROM Bulletin WHERE Uid=? AND BContent=? ORDER BY Bid DESC")) {
        return 0;
    }
    database.AddParameter("Uid", senderId, 0, adInteger, adParamInput);
    database.AddParameter("BContent", content, static_cast<long>(content.size()), adVarChar, adParamInput);
    return FirstBid();
}

bool BulletinKey::Exists(int bulletinId) {
    CUserDatabase& database = *CUserDatabase::Instance();
    if (bulletinId == 0 || !database.PrepareCommand("SELECT Bid FROM Bulletin WHERE Bid=?")) return false;
    database.AddParameter("Bid", bulletinId, 0, adInteger, adParamInput);
    // FirstBid gives 0 for no row or a failure, so id 0 is refused before any query and a missing
    // row compares unequal.
    return FirstBid() == bulletinId;
}

int BulletinKey::FirstBid() {
    _RecordsetPtr rows;
    // ExecuteQuery returning -1, a null recordset or an empty one all give 0.
    if (CUserDatabase::Instance()->ExecuteQuery(rows) == -1 || !rows || rows->EndOfFile()) return 0;
    try {
        return static_cast<int>(static_cast<long>(rows->GetCollect(L"Bid")));
    } catch (const _com_error&) {
        return 0;
    }
}
