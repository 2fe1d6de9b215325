#include "bulletins/BulletinTable.h"

#include "common/CUserDatabase.h"

namespace {

constexpr const char* kColumns = "SELECT Bid,Uid,BContent,BTime,BState FROM Bulletin";

int NumberOf(const _variant_t& value) { return value.IsNull() ? 0 : static_cast<int>(value); }

std::wstring TextOf(const _variant_t& value) { return value.IsNull() ? std::wstring() : static_cast<std::wstring>(value); }

}  // namespace

std::vector<StoredBulletin> BulletinTable::Newest() {
    _RecordsetPtr rows;
    if (!CUserDatabase::Instance()->Query(rows, "%s ORDER BY BTime DESC, Bid DESC", kColumns)) return {};
    return Read(rows);
}

std::optional<StoredBulletin> BulletinTable::Find(int id) {
    _RecordsetPtr rows;
    if (!CUserDatabase::Instance()->Query(rows, "%s WHERE Bid=%d", kColumns, id)) return std::nullopt;
    std::vector<StoredBulletin> found = Read(rows);
    if (found.empty()) return std::nullopt;
    return found.front();
}

bool BulletinTable::MarkRead(int id) {
    return CUserDatabase::Instance()->Execute(L"UPDATE Bulletin SET BState=0 WHERE Bid=%d", id) == 1;
}

bool BulletinTable::Remove(int id) { return CUserDatabase::Instance()->Execute(L"DELETE FROM Bulletin WHERE Bid=%d", id) == 1; }

std::vector<StoredBulletin> BulletinTable::Read(_RecordsetPtr& rows) {
    std::vector<StoredBulletin> bulletins;
    try {
        for (; !rows->EndOfFile(); rows->MoveNext())
            bulletins.push_back({NumberOf(rows->GetCollect(L"Bid")), NumberOf(rows->GetCollect(L"Uid")),
                                 TextOf(rows->GetCollect(L"BContent")), TextOf(rows->GetCollect(L"BTime")),
                                 NumberOf(rows->GetCollect(L"BState")) != 0});
    } catch (const _com_error&) {
        bulletins.clear();
    }
    return bulletins;
}
