#pragma once
// Reads a Jet OLE DB connection string ("Provider=...;Data Source=...;...").
// Keys are matched without regard to case; a value may be double-quoted.
#include <string>

class ConnectionString {
public:
    explicit ConnectionString(const std::wstring& text);

    // The provider must be the Jet 4.0 provider; the data source is the file.
    bool NamesJetProvider() const;
    const std::wstring& DataSource() const { return dataSource_; }
    // "Mode=Read": the file is opened for reading only.
    bool ReadOnly() const;

private:
    std::wstring provider_;
    std::wstring dataSource_;
    std::wstring mode_;
};
