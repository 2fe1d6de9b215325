#pragma once
// The robot knowledge file: a database holding the knowledge tables (Problem,
// Answer, [Group]) and nothing else, which moves the robot's knowledge from
// one operator to another. The export writes a new file, so nothing else of
// the operator's database ever reaches it; the import reads a file opened
// for reading only and merges it into the operator's database.
#include <string>

class CUserDatabase;

class KnowledgeFile {
public:
    // Writes a new file at `path` with the operator's knowledge: 0, or the
    // code of what failed. A file left half made is removed.
    static int Export(const std::wstring& path);

    enum class ImportResult { Imported, CannotOpen, NotKnowledge };
    // Adds the file's new questions with their answers, and its answers to
    // questions both sides learned automatically.
    static ImportResult Import(const std::wstring& path);

private:
    static bool CopyKnowledge(CUserDatabase& target);
    static bool HasKnowledgeColumns(CUserDatabase& file);
    // The operator's number of a group of the file, made when new.
    static bool LocalGroup(const std::wstring& name, long& local);
    static void ImportGroupPairs(const int& fileGroup, int localGroup, CUserDatabase* file);
};
