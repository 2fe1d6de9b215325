/*
 * Rewrites Jet SQL into SQLite SQL by tokenizing once and running a fixed series of passes over
 * the token list. Tokenize already puts literals into SQLite form: Jet strings and #dates# become
 * single-quoted text and [names] go through SqliteStatement::QuoteName. Each pass finds its
 * pattern with the solid-token helpers and edits token text in place or blanks tokens; no pass
 * inserts or removes tokens, so indexes found earlier stay valid. Translate joins the token texts
 * back into one string.
 */
#include "JetSqlTranslator.h"

#include "AdoEnums.h"
#include "AsciiCase.h"
#include "DateText.h"
#include "SqliteStatement.h"
#include "WideText.h"
#include "_com_error.h"

#include <cctype>
#include <optional>
#include <utility>

namespace {

using Token = JetSqlTranslator::Token;
using Tokens = JetSqlTranslator::Tokens;
using Kind = Token::Kind;
// Stands for one before the first token: NextSolid(tokens, kNone) wraps to index 0, and
// PreviousSolid returns it when nothing solid precedes.
constexpr size_t kNone = static_cast<size_t>(-1);
// Gives local time as 'YYYY-MM-DD HH:MM:SS' text, the form dates are stored in, so Now compares
// with stored dates.
constexpr const char* kNowExpression = "strftime('%Y-%m-%d %H:%M:%S','now','localtime')";

[[noreturn]] void RefuseStatement(const std::string& why) {
    throw _com_error(adErrCommandText, WideText::FromUtf8(why), L"JetSqlTranslator");
}

bool IsWordByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes of 0x80 and above count, so UTF-8 letters stay inside one word.
    return std::isalnum(u) || c == '_' || u >= 0x80;
}

std::string SqlString(const std::string& content) {
    std::string out = "'";
    for (char c : content) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// Reads a literal closed by `quote`, where a doubled quote stands for one.
std::string ReadDelimited(const std::string& sql, size_t& i, char quote, bool doubling) {
    std::string content;
    // Starts past the opening character and leaves i past the closing one; with doubling off, a
    // name ends at its first ].
    for (++i; i < sql.size(); ++i) {
        if (sql[i] != quote) {
            content += sql[i];
        } else if (doubling && i + 1 < sql.size() && sql[i + 1] == quote) {
            content += quote;
            ++i;
        } else {
            ++i;
            return content;
        }
    }
    RefuseStatement(std::string("Unterminated ") + quote + " in the statement.");
}

size_t SpanWhile(const std::string& sql, size_t i, bool (*accept)(char)) {
    while (i < sql.size() && accept(sql[i])) ++i;
    return i;
}

Token ReadSymbol(const std::string& sql, size_t& i) {
    // Pairs are tried before single characters so <> stays one token; @@ is kept whole for
    // @@IDENTITY.
    static const char* const kPairs[] = {"<>", "<=", ">=", "!=", "||", "@@"};
    for (const char* pair : kPairs) {
        if (sql.compare(i, 2, pair) == 0) {
            i += 2;
            return {Kind::Symbol, pair};
        }
    }
    return {Kind::Symbol, std::string(1, sql[i++])};
}

Tokens Tokenize(const std::string& sql) {
    Tokens tokens;
    size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        const size_t start = i;
        if (std::isspace(static_cast<unsigned char>(c))) {
            i = SpanWhile(sql, i, [](char x) { return std::isspace(static_cast<unsigned char>(x)) != 0; });
            tokens.push_back({Kind::Space, sql.substr(start, i - start)});
        } else if (c == '\'' || c == '"') {
            // Jet "text" becomes single-quoted SQLite text, e.g. "say ""hi""" becomes 'say "hi"',
            // so SQLite does not read it as a name.
            tokens.push_back({Kind::String, SqlString(ReadDelimited(sql, i, c, true))});
        } else if (c == '[') {
            tokens.push_back({Kind::Name, SqliteStatement::QuoteName(ReadDelimited(sql, i, ']', false))});
        } else if (c == '#') {
            // A #date# is normalized through DateText and emitted as quoted text, or the statement
            // is refused.
            const std::string literal = ReadDelimited(sql, i, '#', false);
            const auto date = DateText::Normalize(literal);
            if (!date) RefuseStatement("Not a date: #" + literal + "#");
            tokens.push_back({Kind::String, SqlString(*date)});
        } else if (c == '?') {
            tokens.push_back({Kind::Marker, "?"});
            ++i;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            i = SpanWhile(sql, i, [](char x) { return std::isdigit(static_cast<unsigned char>(x)) || x == '.'; });
            tokens.push_back({Kind::Number, sql.substr(start, i - start)});
        } else if (IsWordByte(c)) {
            i = SpanWhile(sql, i, IsWordByte);
            tokens.push_back({Kind::Word, sql.substr(start, i - start)});
        } else {
            tokens.push_back(ReadSymbol(sql, i));
        }
    }
    return tokens;
}

bool IsWord(const Token& token, const char* upper) {
    return token.kind == Kind::Word && AsciiCase::Upper(token.text) == upper;
}
bool IsSymbol(const Token& token, const char* text) { return token.kind == Kind::Symbol && token.text == text; }

// Blanking leaves an empty Space token in place, so indexes held by callers stay valid.
void Blank(Token& token) { token = {Kind::Space, ""}; }

// Returns tokens.size() when nothing solid follows, which SolidIs and SolidWordIs treat as no
// match.
size_t NextSolid(const Tokens& tokens, size_t i) {
    for (++i; i < tokens.size(); ++i)
        if (tokens[i].kind != Kind::Space) return i;
    return tokens.size();
}

size_t PreviousSolid(const Tokens& tokens, size_t i) {
    while (i-- > 0)
        if (tokens[i].kind != Kind::Space) return i;
    return kNone;
}

bool SolidIs(const Tokens& tokens, size_t i, const char* symbol) {
    return i < tokens.size() && IsSymbol(tokens[i], symbol);
}

bool SolidWordIs(const Tokens& tokens, size_t i, const char* upper) {
    return i < tokens.size() && IsWord(tokens[i], upper);
}

size_t MatchingClose(const Tokens& tokens, size_t open) {
    int depth = 0;
    // Counting starts at the opening "(", so depth returns to 0 at its partner; running out raises
    // adErrCommandText.
    for (size_t i = open; i < tokens.size(); ++i) {
        if (IsSymbol(tokens[i], "(")) ++depth;
        if (IsSymbol(tokens[i], ")") && --depth == 0) return i;
    }
    RefuseStatement("Unbalanced parentheses in the statement.");
}

size_t MatchingOpen(const Tokens& tokens, size_t close) {
    int depth = 0;
    for (size_t i = close + 1; i-- > 0;) {
        if (IsSymbol(tokens[i], ")")) ++depth;
        if (IsSymbol(tokens[i], "(") && --depth == 0) return i;
    }
    RefuseStatement("Unbalanced parentheses in the statement.");
}

bool IsPrimary(const Token& token) {
    return token.kind == Kind::Word || token.kind == Kind::Name || token.kind == Kind::String ||
           token.kind == Kind::Number || token.kind == Kind::Marker;
}

// The operand that starts at the first solid token from `from`: a primary,
// a qualified name (a.b), a call f(...) or a parenthesised group.
std::optional<std::pair<size_t, size_t>> OperandAfter(const Tokens& tokens, size_t from) {
    size_t begin = NextSolid(tokens, from);
    if (begin >= tokens.size()) return std::nullopt;
    size_t last = begin;
    if (IsSymbol(tokens[begin], "(")) return std::make_pair(begin, MatchingClose(tokens, begin));
    if (!IsPrimary(tokens[begin])) return std::nullopt;
    // Follows dots while something comes after them, so a.b.c ends at c.
    while (SolidIs(tokens, NextSolid(tokens, last), ".") && NextSolid(tokens, NextSolid(tokens, last)) < tokens.size())
        last = NextSolid(tokens, NextSolid(tokens, last));
    // A word followed by "(" is a call, so the operand extends to its ")": len(x) spans four
    // tokens.
    if (tokens[begin].kind == Kind::Word && SolidIs(tokens, NextSolid(tokens, last), "("))
        last = MatchingClose(tokens, NextSolid(tokens, last));
    return std::make_pair(begin, last);
}

std::optional<std::pair<size_t, size_t>> OperandBefore(const Tokens& tokens, size_t before) {
    const size_t last = PreviousSolid(tokens, before);
    if (last == kNone) return std::nullopt;
    size_t begin = last;
    // A ")" closes a group, or a call when a word stands just before its "(".
    if (IsSymbol(tokens[last], ")")) {
        begin = MatchingOpen(tokens, last);
        const size_t name = PreviousSolid(tokens, begin);
        if (name != kNone && tokens[name].kind == Kind::Word) begin = name;
        return std::make_pair(begin, last);
    }
    if (!IsPrimary(tokens[last])) return std::nullopt;
    for (size_t dot = PreviousSolid(tokens, begin); dot != kNone && IsSymbol(tokens[dot], ".");
         dot = PreviousSolid(tokens, begin)) {
        const size_t qualifier = PreviousSolid(tokens, dot);
        if (qualifier == kNone) break;
        begin = qualifier;
    }
    return std::make_pair(begin, last);
}

bool IsTextType(const std::string& upper) {
    static const std::set<std::string> kText = {"LONGCHAR", "MEMO", "LONGTEXT", "NOTE", "TEXT", "VARCHAR",
                                                "CHAR", "NVARCHAR", "NCHAR", "STRING"};
    return kText.count(upper) != 0;
}

// A Jet COUNTER column becomes SQLite's auto-numbered row key.
void TranslateCounter(Tokens& tokens, size_t type, size_t end) {
    tokens[type].text = "INTEGER";
    // If the definition already says PRIMARY KEY, AUTOINCREMENT goes after KEY; SQLite allows
    // AUTOINCREMENT only on an INTEGER PRIMARY KEY, so otherwise the type becomes that whole
    // phrase.
    for (size_t i = type; i < end; ++i) {
        if (IsWord(tokens[i], "PRIMARY") && SolidWordIs(tokens, NextSolid(tokens, i), "KEY")) {
            tokens[NextSolid(tokens, i)].text += " AUTOINCREMENT";
            return;
        }
    }
    tokens[type].text = "INTEGER PRIMARY KEY AUTOINCREMENT";
}

void TranslateColumnType(Tokens& tokens, size_t type, size_t end) {
    const std::string upper = AsciiCase::Upper(tokens[type].text);
    if (upper == "COUNTER" || upper == "AUTOINCREMENT") return TranslateCounter(tokens, type, end);
    // These types leave through the text-type check below once renamed.
    if (upper == "LONG" || upper == "SHORT" || upper == "BYTE") tokens[type].text = "INTEGER";
    if (upper == "DATE") tokens[type].text = "DATETIME";
    if (!IsTextType(upper)) return;
    // Text types lose any length: VARCHAR(50) becomes TEXT COLLATE NOCASE and its (50) tokens are
    // blanked.
    tokens[type].text = "TEXT COLLATE NOCASE";
    const size_t open = NextSolid(tokens, type);
    if (!SolidIs(tokens, open, "(")) return;
    const size_t close = MatchingClose(tokens, open);
    for (size_t i = open; i <= close; ++i) Blank(tokens[i]);
}

size_t ColumnDefinitionEnd(const Tokens& tokens, size_t from) {
    int depth = 0;
    for (size_t i = from; i < tokens.size(); ++i) {
        if (IsSymbol(tokens[i], "(")) ++depth;
        // Returns the comma ending a column at depth 0 or the ")" closing the list. In "(id
        // COUNTER, n TEXT(5))" the comma ends id; then TEXT's "(" raises depth to 1, its ")"
        // lowers it to 0, and the last ")" is met at depth 0.
        if ((IsSymbol(tokens[i], ")") && depth-- == 0) || (IsSymbol(tokens[i], ",") && depth == 0)) return i;
    }
    return tokens.size();
}

// Jet Format patterns to strftime: y, m (month, or minutes beside hours or
// seconds), d, h, n (minutes), s.
std::string StrftimePattern(const std::string& jetPattern) {
    // Repeats of a date letter merge into one part with a count: "yyyy-mm-dd" gives y×4, "-", m×2,
    // "-", d×2.
    struct Part {
        char letter;   // a date letter in lower case, or a literal character
        size_t count;  // repeats of a date letter; 0 for a literal
    };
    std::vector<Part> parts;
    for (char c : jetPattern) {
        const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const bool dateLetter = std::string_view("ymdhns").find(letter) != std::string_view::npos;
        if (!dateLetter)
            parts.push_back({c, 0});
        else if (!parts.empty() && parts.back().letter == letter && parts.back().count)
            ++parts.back().count;
        else
            parts.push_back({letter, 1});
    }
    // Finds the nearest date letter before (step -1) or after (step 1); stepping below 0 wraps the
    // unsigned index past size(), which ends the loop.
    auto neighbour = [&parts](size_t i, int step) -> char {
        for (size_t k = i + step; k < parts.size(); k += step)
            if (parts[k].count) return parts[k].letter;
        return 0;
    };
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        const Part& part = parts[i];
        if (part.count == 0) {
            out += part.letter == '%' ? std::string("%%") : std::string(1, part.letter);
            continue;
        }
        // Years take only yy or yyyy, other letters at most two, so "mmm" is refused; a single
        // letter still gives strftime's two-digit field.
        if ((part.letter == 'y' && part.count != 2 && part.count != 4) || (part.letter != 'y' && part.count > 2))
            RefuseStatement("Unsupported Format pattern: " + jetPattern);
        switch (part.letter) {
            case 'y': out += part.count == 4 ? "%Y" : "%y"; break;
            case 'd': out += "%d"; break;
            case 'h': out += "%H"; break;
            case 'n': out += "%M"; break;
            case 's': out += "%S"; break;
            // m means minutes when an hour precedes or a second follows: "hh:mm" gives %H:%M,
            // "dd/mm/yy" gives %d/%m/%y.
            case 'm': out += (neighbour(i, -1) == 'h' || neighbour(i, 1) == 's') ? "%M" : "%m"; break;
        }
    }
    return out;
}

std::string StringContent(const std::string& literal) {
    std::string content;
    // Reads a token already in SqlString form: skips the outer quotes and keeps one of each
    // doubled quote, so 'it''s' gives it's.
    for (size_t i = 1; i + 1 < literal.size(); ++i) {
        content += literal[i];
        if (literal[i] == '\'') ++i;
    }
    return content;
}

}  // namespace

JetSqlTranslator::JetSqlTranslator(std::set<std::string> textColumns) : textColumns_(std::move(textColumns)) {}

std::string JetSqlTranslator::Translate(const std::string& jetSql) const {
    // TranslateTop and TranslateTextJoins match parentheses, and TranslateFormat turns its "("
    // into text that no longer reads as one while its ")" remains, so they run before it; joins
    // also see Now before TranslateFunctions replaces its text.
    Tokens tokens = Tokenize(jetSql);
    TranslateColumnTypes(tokens);
    TranslateTextJoins(tokens);
    TranslateTop(tokens);
    TranslateFormat(tokens);
    TranslateFunctions(tokens);
    std::string sql;
    for (const Token& token : tokens) sql += token.text;
    return sql;
}

void JetSqlTranslator::TranslateColumnTypes(Tokens& tokens) const {
    // Only a statement whose first two words are CREATE TABLE is changed.
    const size_t create = NextSolid(tokens, kNone);
    if (!SolidWordIs(tokens, create, "CREATE") || !SolidWordIs(tokens, NextSolid(tokens, create), "TABLE")) return;
    size_t i = 0;
    while (i < tokens.size() && !IsSymbol(tokens[i], "(")) ++i;
    while (i < tokens.size()) {
        const size_t end = ColumnDefinitionEnd(tokens, i + 1);
        // A definition's first solid token is taken as its name and the next as its type,
        // rewritten only if it is a word inside the same definition.
        const size_t name = NextSolid(tokens, i);
        const size_t type = NextSolid(tokens, name);
        if (type < end && tokens[type].kind == Kind::Word) TranslateColumnType(tokens, type, end);
        i = end < tokens.size() && IsSymbol(tokens[end], ",") ? end : tokens.size();
    }
}

void JetSqlTranslator::TranslateTextJoins(Tokens& tokens) const {
    // Pluses already settled in an earlier chain are skipped, so each chain is decided once.
    std::vector<bool> done(tokens.size(), false);
    for (size_t plus = 0; plus < tokens.size(); ++plus) {
        if (done[plus] || !IsSymbol(tokens[plus], "+")) continue;
        std::vector<size_t> chain = {plus};
        bool text = false;
        // Walks left while a + links operands, then right from the first plus, collecting the
        // whole chain. If any operand is text every + becomes ||: in x + 'a' + 1 both change, so
        // the number is joined too.
        for (auto left = OperandBefore(tokens, plus); left; left = OperandBefore(tokens, chain.back())) {
            text = text || IsTextOperand(tokens, left->first, left->second);
            const size_t before = PreviousSolid(tokens, left->first);
            if (before == kNone || !IsSymbol(tokens[before], "+")) break;
            chain.push_back(before);
        }
        size_t at = plus;
        for (auto right = OperandAfter(tokens, at); right; right = OperandAfter(tokens, at)) {
            text = text || IsTextOperand(tokens, right->first, right->second);
            at = NextSolid(tokens, right->second);
            if (!SolidIs(tokens, at, "+")) break;
            chain.push_back(at);
        }
        for (size_t p : chain) {
            done[p] = true;
            if (text) tokens[p].text = "||";
        }
    }
}

bool JetSqlTranslator::IsTextOperand(const Tokens& tokens, size_t begin, size_t end) const {
    for (size_t i = begin; i < end; ++i)
        if (tokens[i].kind == Kind::Symbol && tokens[i].text != ".") return false;  // a call or a group
    // For a.b only the last name is checked; a quoted name is checked without its first and last
    // characters.
    const Token& token = tokens[end];
    if (token.kind == Kind::String) return true;
    if (token.kind == Kind::Word) return textColumns_.count(AsciiCase::Lower(token.text)) != 0;
    if (token.kind == Kind::Name)
        return textColumns_.count(AsciiCase::Lower(token.text.substr(1, token.text.size() - 2))) != 0;
    return false;
}

void JetSqlTranslator::TranslateTop(Tokens& tokens) const {
    for (size_t select = 0; select < tokens.size(); ++select) {
        if (!IsWord(tokens[select], "SELECT")) continue;
        size_t top = NextSolid(tokens, select);
        if (top < tokens.size() && (IsWord(tokens[top], "DISTINCT") || IsWord(tokens[top], "ALL")))
            top = NextSolid(tokens, top);
        const size_t count = NextSolid(tokens, top);
        if (top >= tokens.size() || !IsWord(tokens[top], "TOP") || count >= tokens.size() ||
            tokens[count].kind != Kind::Number)
            continue;
        const std::string limit = " LIMIT " + tokens[count].text;
        for (size_t i = top; i < NextSolid(tokens, count); ++i) Blank(tokens[i]);
        // LIMIT goes before the ")" closing an enclosing subquery, or after the last token:
        // "SELECT TOP 5 a FROM t" ends "a FROM t LIMIT 5", with blanks where TOP 5 was.
        int depth = 0;
        size_t end = select;
        for (; end < tokens.size(); ++end) {
            if (IsSymbol(tokens[end], "(")) ++depth;
            if (IsSymbol(tokens[end], ")") && depth-- == 0) break;
        }
        tokens[end - 1].text += limit;
    }
}

void JetSqlTranslator::TranslateFormat(Tokens& tokens) const {
    for (size_t word = 0; word < tokens.size(); ++word) {
        const size_t open = NextSolid(tokens, word);
        if (!IsWord(tokens[word], "FORMAT") || !SolidIs(tokens, open, "(")) continue;
        const size_t close = MatchingClose(tokens, open);
        const size_t pattern = PreviousSolid(tokens, close);
        const size_t comma = PreviousSolid(tokens, pattern);
        // The pattern must be the last argument and quoted text, with a comma before it inside the
        // parentheses.
        if (tokens[pattern].kind != Kind::String || comma <= open || !IsSymbol(tokens[comma], ","))
            RefuseStatement("Format needs a date and a pattern text.");
        tokens[word].text = "strftime";
        // Format(d, 'yyyy') becomes strftime('%Y',d): the "(" token carries the pattern and a
        // comma, and the old comma and pattern are blanked.
        std::string arguments = SqlString(StrftimePattern(StringContent(tokens[pattern].text)));
        arguments.insert(arguments.begin(), '(');
        tokens[open].text = arguments + ",";
        for (size_t i = comma; i < close; ++i) Blank(tokens[i]);
    }
}

void JetSqlTranslator::TranslateFunctions(Tokens& tokens) const {
    for (size_t i = 0; i < tokens.size(); ++i) {
        const size_t previous = PreviousSolid(tokens, i);
        // A name after a dot, such as t.len, is a column, not a function.
        if (previous != kNone && IsSymbol(tokens[previous], ".")) continue;
        const size_t open = NextSolid(tokens, i);
        const bool call = SolidIs(tokens, open, "(");
        if (IsWord(tokens[i], "LEN") && call) tokens[i].text = "length";
        // @@ and IDENTITY must be adjacent, with no space between.
        if (IsSymbol(tokens[i], "@@") && i + 1 < tokens.size() && IsWord(tokens[i + 1], "IDENTITY")) {
            tokens[i].text = "last_insert_rowid()";
            Blank(tokens[i + 1]);
        }
        if (!IsWord(tokens[i], "NOW")) continue;
        tokens[i].text = kNowExpression;
        // Empty parentheses after Now are blanked, so Now() and Now both become the bare
        // expression.
        if (call && SolidIs(tokens, NextSolid(tokens, open), ")")) {
            Blank(tokens[NextSolid(tokens, open)]);
            Blank(tokens[open]);
        }
    }
}
