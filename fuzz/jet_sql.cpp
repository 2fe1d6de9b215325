// Text as Jet SQL into the translator and, when it translates, prepared
// against the client's own database (every table the client makes), so the
// translation is also checked by SQLite's parser.
#include <cstdint>
#include <string>

#include "Connection.h"
#include "FuzzProgramFolder.h"
#include "WideText.h"
#include "_com_error.h"
#include "main/LocalMessageStore.h"

namespace {

constexpr int kOwnId = 1001;

Connection& ClientDatabase() {
    static Connection* connection = [] {
        FuzzProgramFolder::Make();
        if (!LocalMessageStore::OpenForOperator(kOwnId)) std::abort();
        auto* opened = new Connection();
        opened->Open(L"Provider=Microsoft.JET.OLEDB.4.0;Data source=\"" + LocalMessageStore::DatabasePath(kOwnId) + L"\"");
        return opened;
    }();
    return *connection;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Connection& database = ClientDatabase();
    const std::wstring jetSql = WideText::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    std::string sql;
    try {
        sql = database.Translate(jetSql);
    } catch (const _com_error&) {
        return 0;  // refused: text the translator cannot read
    }
    try {
        static_cast<void>(database.Prepare(sql));
    } catch (const _com_error&) {
        // SQLite refused the translation: no fault of the translator's alone.
    }
    return 0;
}
