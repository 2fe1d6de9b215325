/*
 * Makes a new database file for a Jet connection string and returns a connection opened on it with
 * that same string.
 */
#include "Catalog.h"

#include "ConnectionString.h"
#include "WideText.h"

namespace ADOX {

_ConnectionPtr Catalog::Create(const std::wstring& connectionString) {
    const ConnectionString parsed(connectionString);
    // Checked before the file is made, so a string that Open would refuse leaves nothing on disk.
    if (!parsed.NamesJetProvider()) throw _com_error(adErrProviderNotFound, L"Provider cannot be found.", L"ADOX.Catalog");
    Connection::CreateFile(WideText::ToUtf8(parsed.DataSource()));
    _ConnectionPtr connection;
    connection.CreateInstance();
    connection->Open(connectionString);
    return connection;
}

}  // namespace ADOX
