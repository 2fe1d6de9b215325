#include "StoredChatLines.h"

#include "ForeignQuery.h"

std::vector<std::string> StoredChatLines::In(const std::filesystem::path& file) {
    return ForeignQuery::FirstColumn(file, "SELECT Content FROM Chat ORDER BY rowid");
}
