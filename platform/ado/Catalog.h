#pragma once
// Creates new database files, as the ADOX catalog does.
#include "Connection.h"

#include <string>

namespace ADOX {

class Catalog {
public:
    // Makes the file named by the connection string's Data Source and returns
    // a connection open on it. Raises _com_error when the file exists or
    // cannot be made.
    _ConnectionPtr Create(const std::wstring& connectionString);
};

using _CatalogPtr = AdoPtr<Catalog>;

}  // namespace ADOX
