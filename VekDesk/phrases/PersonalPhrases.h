#pragma once
// The operator's own phrases: table Phrase of the local database, read in
// the order every phrase window shows them (by type, then title, as the
// text columns compare: without regard to ASCII case). Rows are changed and
// deleted by their key, never by where a window shows them.
#include <optional>
#include <string>
#include <vector>

struct PersonalPhrase {
    int id = 0;  // Pid
    std::wstring type;
    std::wstring name;
    std::wstring content;
};

class PersonalPhrases {
public:
    // Every phrase; none when the table cannot be read.
    static std::vector<PersonalPhrase> All();
    // The phrases whose type or title contains `text` as it is (no wildcard
    // in it); nullopt when the query failed.
    static std::optional<std::vector<PersonalPhrase>> Containing(const std::wstring& text);

    // Each is true once the database took the change.
    static bool Add(const PersonalPhrase& phrase);
    static bool Change(const PersonalPhrase& phrase);
    static bool Remove(int id);

    // Calls `run` once for each run of rows of one type (exact, case-sensitive
    // comparison), with the first row's index and the index past the run.
    template <typename Run>
    static void ForEachTypeRun(const std::vector<PersonalPhrase>& phrases, Run run) {
        for (std::size_t first = 0; first < phrases.size();) {
            std::size_t end = first + 1;
            while (end < phrases.size() && phrases[end].type == phrases[first].type) ++end;
            run(first, end);
            first = end;
        }
    }

private:
    static std::optional<std::vector<PersonalPhrase>> RunQuery();
    static void BindTexts(const PersonalPhrase& phrase);
};
