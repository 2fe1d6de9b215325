#pragma once
// The bulletins kept in table Bulletin of the local database, as the bulletin
// windows read and change them: always by their key (Bid).
#include <optional>
#include <string>
#include <vector>

#include "Ado.h"

struct StoredBulletin {
    int id = 0;        // Bid
    int senderId = 0;  // Uid; SYSTEM_SENDER for the service's own messages
    std::wstring content;
    std::wstring time;  // 'YYYY-MM-DD HH:MM:SS'
    bool unread = false;
};

class BulletinTable {
public:
    static constexpr int SYSTEM_SENDER = 10000;

    // Every bulletin, newest first; none when the table cannot be read.
    static std::vector<StoredBulletin> Newest();
    static std::optional<StoredBulletin> Find(int id);
    // Each is true once the database took the change.
    static bool MarkRead(int id);
    static bool Remove(int id);

private:
    static std::vector<StoredBulletin> Read(_RecordsetPtr& rows);
};
