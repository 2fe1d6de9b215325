#pragma once
// The data layer: ADO-style connections, commands, recordsets and the ADOX
// catalog over SQLite files.
#include "AdoEnums.h"
#include "Catalog.h"
#include "Command.h"
#include "Connection.h"
#include "Recordset.h"
#include "_com_error.h"
#include "_variant_t.h"
