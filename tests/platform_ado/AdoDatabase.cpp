#include "AdoDatabase.h"

#include "TestProgramFolder.h"

AdoDatabase::AdoDatabase() : file(TestProgramFolder::Path() / "test.dat") {
    ADOX::_CatalogPtr catalog;
    catalog.CreateInstance();
    catalog->Create(ConnectionStringFor(file));
    connection.CreateInstance();
    connection->Open(ConnectionStringFor(file));
}

std::wstring AdoDatabase::ConnectionStringFor(const std::filesystem::path& file) {
    return L"Provider=Microsoft.JET.OLEDB.4.0;Data source=\"" + file.wstring() + L"\"";
}

long AdoDatabase::Run(const std::wstring& sql) {
    _variant_t affected;
    connection->Execute(sql, &affected);
    return static_cast<long>(affected);
}

_variant_t AdoDatabase::Scalar(const std::wstring& sql) {
    _RecordsetPtr rows = connection->Execute(sql, nullptr);
    return rows->GetCollect(0);
}
