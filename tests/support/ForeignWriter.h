#pragma once
// Another program writing to a database file: a transaction begun with
// BEGIN IMMEDIATE, whose write lock keeps every other connection from
// writing (in any journal mode) until it ends.
#include "ForeignConnection.h"

class ForeignWriter : public ForeignConnection {
public:
    explicit ForeignWriter(const std::filesystem::path& file);
};
