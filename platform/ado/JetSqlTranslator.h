#pragma once
// Turns the Jet SQL that the system writes into SQLite SQL, in one place:
// [names], "text" literals, #date# literals, Jet column types (COUNTER, LONGCHAR,
// MEMO, TEXT(n), VARCHAR(n), DATETIME), TOP n, Now, len, @@IDENTITY, Format(date, pattern)
// and + between texts. Text columns are created COLLATE NOCASE so that
// comparison and ordering ignore ASCII case as Jet does. Dates are
// 'YYYY-MM-DD HH:MM:SS' text. The aggregate `last` is a function that the
// connection registers, so it passes through unchanged.
#include <set>
#include <string>
#include <vector>

class JetSqlTranslator {
public:
    // Lower-case names of the columns known to hold text: a + next to one of
    // them joins texts even without a text literal beside it.
    explicit JetSqlTranslator(std::set<std::string> textColumns = {});

    // Raises _com_error on text it cannot read (an open literal, a bad date).
    std::string Translate(const std::string& jetSql) const;

    struct Token {
        enum class Kind { Space, Word, Number, String, Name, Symbol, Marker };
        Kind kind;
        std::string text;
    };
    using Tokens = std::vector<Token>;

private:
    void TranslateColumnTypes(Tokens& tokens) const;
    void TranslateFunctions(Tokens& tokens) const;
    void TranslateTop(Tokens& tokens) const;
    void TranslateFormat(Tokens& tokens) const;
    void TranslateTextJoins(Tokens& tokens) const;
    bool IsTextOperand(const Tokens& tokens, size_t begin, size_t end) const;

    std::set<std::string> textColumns_;
};
