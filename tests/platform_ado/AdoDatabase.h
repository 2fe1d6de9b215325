#pragma once
// A fresh database file in the test's program folder, open through the layer.
#include "Ado.h"

#include <filesystem>
#include <string>

class AdoDatabase {
public:
    AdoDatabase();
    static std::wstring ConnectionStringFor(const std::filesystem::path& file);

    // Runs a statement and returns the records-affected count.
    long Run(const std::wstring& sql);
    // The single value of a one-row, one-column query.
    _variant_t Scalar(const std::wstring& sql);

    std::filesystem::path file;
    _ConnectionPtr connection;
};
