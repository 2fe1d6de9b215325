/*
 * Reads and changes the Bulletin table through the shared CUserDatabase instance. Queries go
 * through Read, which turns each row into a StoredBulletin.
 */
#include "bulletins/BulletinTable.h"

#include "common/CUserDatabase.h"

namespace {

constexpr const char* kBulletinColumns = "SELECT Bid,Uid,BContent,BTime,BState FROM Bulletin";

// A NULL column reads as 0.
int NumberOrZero(const _variant_t& value) { return value.IsNull() ? 0 : static_cast<int>(value); }

}  // namespace

std::vector<StoredBulletin> BulletinTable::Newest() {
    _RecordsetPtr rows;
    // Newest first, and equal times put the higher Bid first. A failed query yields an empty list,
    // the same as an empty table.
    if (!CUserDatabase::Instance()->Query(rows, "%s ORDER BY BTime DESC, Bid DESC", kBulletinColumns)) return {};
    return Read(rows);
}

std::optional<StoredBulletin> BulletinTable::Find(int id) {
    _RecordsetPtr rows;
    if (!CUserDatabase::Instance()->Query(rows, "%s WHERE Bid=%d", kBulletinColumns, id)) return std::nullopt;
    std::vector<StoredBulletin> found = Read(rows);
    if (found.empty()) return std::nullopt;
    // If several rows match, the first one read is returned.
    return found.front();
}

bool BulletinTable::MarkRead(int id) {
    // True only when exactly one row changed; an unknown id gives false.
    return CUserDatabase::Instance()->Execute(L"UPDATE Bulletin SET BState=0 WHERE Bid=%d", id) == 1;
}

bool BulletinTable::Remove(int id) { return CUserDatabase::Instance()->Execute(L"DELETE FROM Bulletin WHERE Bid=%d", id) == 1; }

std::vector<StoredBulletin> BulletinTable::Read(_RecordsetPtr& rows) {
    std::vector<StoredBulletin> bulletins;
    try {
        for (; !rows->EndOfFile(); rows->MoveNext())
            bulletins.push_back({NumberOrZero(rows->GetCollect(L"Bid")), NumberOrZero(rows->GetCollect(L"Uid")),
                                 CUserDatabase::TextOf(rows->GetCollect(L"BContent")), CUserDatabase::TextOf(rows->GetCollect(L"BTime")),
                                 NumberOrZero(rows->GetCollect(L"BState")) != 0});
    } catch (const _com_error&) {
        // A COM error partway through drops the rows already read, so callers see an empty list
        // rather than a partial one.
        bulletins.clear();
    }
    return bulletins;
}
