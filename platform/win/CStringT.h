/*
 * Wraps a std::basic_string and maps each MFC-style call onto it. Indexes and counts pass through
 * Start and Count, which clamp them into [0, length], and Pos turns npos into -1, so out-of-range
 * arguments shrink to fit instead of throwing; null pointers read as empty text through Nothing.
 */
#pragma once
// The shared body of the wide CString and the 8-bit CStringA: the operations
// the system's code uses, with MFC's meanings (positions are in characters of
// the string's own width; searches answer -1 when nothing is found).
#include <algorithm>
#include <cwctype>
#include <string>
#include <string_view>
#include <vector>

template <typename Char>
class CStringT {
public:
    using XCHAR = Char;
    using PCXSTR = const Char*;
    using StdString = std::basic_string<Char>;

    CStringT() = default;
    CStringT(const Char* s) : s_(s ? s : Nothing()) {}
    // A negative length or a null pointer gives empty text.
    CStringT(const Char* s, int length) : s_(s ? StdString(s, static_cast<size_t>(std::max(length, 0))) : StdString()) {}
    CStringT(Char c, int repeat = 1) : s_(static_cast<size_t>(std::max(repeat, 0)), c) {}
    CStringT(const StdString& s) : s_(s) {}
    CStringT(StdString&& s) : s_(std::move(s)) {}

    int GetLength() const { return static_cast<int>(s_.size()); }
    bool IsEmpty() const { return s_.empty(); }
    void Empty() { s_.clear(); }
    const Char* GetString() const { return s_.c_str(); }
    operator const Char*() const { return s_.c_str(); }
    const StdString& str() const { return s_; }
    StdString& str() { return s_; }

    // Out of range, GetAt answers 0 and SetAt does nothing.
    Char GetAt(int i) const { return InRange(i) ? s_[static_cast<size_t>(i)] : Char(0); }
    void SetAt(int i, Char c) {
        if (InRange(i)) s_[static_cast<size_t>(i)] = c;
    }
    Char operator[](int i) const { return GetAt(i); }

    int Compare(const Char* other) const { return s_.compare(other ? other : Nothing()); }
    int CompareNoCase(const Char* other) const {
        // Both sides are lowered one code unit at a time, so "ABC" and "abc" compare equal.
        const StdString a = Lower(s_), b = Lower(other ? StdString(other) : StdString());
        return a.compare(b);
    }

    int Find(Char c, int start = 0) const { return Pos(s_.find(c, Start(start))); }
    int Find(const Char* sub, int start = 0) const {
        // A start past the end answers -1; at the end only an empty sub is found: "abc".Find("",
        // 3) is 3.
        if (!sub || start > GetLength()) return -1;
        return Pos(s_.find(sub, Start(start)));
    }
    int ReverseFind(Char c) const { return Pos(s_.rfind(c)); }
    int FindOneOf(const Char* set) const { return set ? Pos(s_.find_first_of(set)) : -1; }

    CStringT Left(int n) const { return StdString(s_.substr(0, Count(n))); }
    // Count caps n at the length, so Right(10) of "abc" is "abc" and Right(-1) is empty.
    CStringT Right(int n) const {
        const size_t c = Count(n);
        return StdString(s_.substr(s_.size() - c));
    }
    CStringT Mid(int first) const { return StdString(s_.substr(Start(first))); }
    CStringT Mid(int first, int n) const { return StdString(s_.substr(Start(first), Count(n))); }
    CStringT SpanExcluding(const Char* set) const {
        // With no character of the set present, find_first_of gives npos and the whole string is
        // kept.
        return StdString(s_.substr(0, std::min(s_.size(), s_.find_first_of(set ? set : Nothing()))));
    }

    CStringT& MakeUpper() {
        for (auto& c : s_) c = static_cast<Char>(std::towupper(static_cast<wint_t>(c)));
        return *this;
    }
    CStringT& MakeLower() {
        s_ = Lower(s_);
        return *this;
    }
    CStringT& TrimLeft() {
        // An all-blank string has no non-blank, so npos is capped to the size and everything is
        // erased.
        s_.erase(0, std::min(s_.size(), s_.find_first_not_of(Blanks())));
        return *this;
    }
    CStringT& TrimRight() {
        const size_t last = s_.find_last_not_of(Blanks());
        // With nothing but blanks, last is npos and the string is cleared.
        s_.erase(last == StdString::npos ? 0 : last + 1);
        return *this;
    }
    CStringT& Trim() { return TrimRight().TrimLeft(); }
    CStringT& TrimLeft(Char c) {
        s_.erase(0, std::min(s_.size(), s_.find_first_not_of(c)));
        return *this;
    }
    CStringT& TrimRight(Char c) {
        const size_t last = s_.find_last_not_of(c);
        s_.erase(last == StdString::npos ? 0 : last + 1);
        return *this;
    }

    int Replace(const Char* from, const Char* to) {
        // An empty pattern is refused, since it would match at every position.
        if (!from || !*from) return 0;
        const StdString f(from), t(to ? to : Nothing());
        int count = 0;
        // The search resumes past the inserted text, so a replacement holding the pattern is not
        // rescanned: "aa" with "a" to "ba" gives "baba" and answers 2.
        for (size_t pos = s_.find(f); pos != StdString::npos; pos = s_.find(f, pos + t.size())) {
            s_.replace(pos, f.size(), t);
            ++count;
        }
        return count;
    }
    int Replace(Char from, Char to) {
        int count = 0;
        for (auto& c : s_)
            if (c == from) {
                c = to;
                ++count;
            }
        return count;
    }
    int Remove(Char c) {
        const size_t before = s_.size();
        s_.erase(std::remove(s_.begin(), s_.end(), c), s_.end());
        return static_cast<int>(before - s_.size());
    }
    int Insert(int index, const Char* text) {
        // The index is clamped, so a position past the end appends; the answer is the new length.
        s_.insert(std::min(Start(index), s_.size()), text ? text : Nothing());
        return GetLength();
    }
    int Insert(int index, Char c) {
        s_.insert(std::min(Start(index), s_.size()), 1, c);
        return GetLength();
    }
    int Delete(int index, int count = 1) {
        // Nothing is deleted for an index outside the string; the count is capped before erase
        // trims it to what is left.
        if (InRange(index)) s_.erase(static_cast<size_t>(index), Count(count));
        return GetLength();
    }

    // Next token after `start` separated by any of `delims`; `start` becomes -1
    // when no token is left.
    CStringT Tokenize(const Char* delims, int& start) const {
        // Tokenizing "a,,b" on "," from 0 answers "a" with start 2, then "b" with start 4, then
        // empty with start -1.
        if (start < 0 || !delims) return CStringT();
        const size_t from = s_.find_first_not_of(delims, Start(start));
        if (from == StdString::npos) {
            start = -1;
            return CStringT();
        }
        const size_t to = std::min(s_.find_first_of(delims, from), s_.size());
        // The +1 steps past the delimiter that ended the token; at the end start stays at the
        // length, so the next call ends.
        start = static_cast<int>(to + (to < s_.size() ? 1 : 0));
        return StdString(s_.substr(from, to - from));
    }

    // A writable buffer of at least `minLength` characters plus a terminator;
    // ReleaseBuffer(-1) takes the length up to the first NUL.
    Char* GetBuffer(int minLength = 0) {
        // The buffer only grows; a smaller request leaves the contents as they are.
        if (minLength > GetLength()) s_.resize(static_cast<size_t>(minLength));
        return s_.data();
    }
    Char* GetBufferSetLength(int length) {
        s_.resize(static_cast<size_t>(std::max(length, 0)));
        return s_.data();
    }
    void ReleaseBuffer(int newLength = -1) {
        // The new length is never more than the buffer: a 10-character buffer holding "hi" then a
        // NUL becomes 2 long.
        if (newLength < 0) newLength = static_cast<int>(std::char_traits<Char>::length(s_.c_str()));
        s_.resize(std::min(static_cast<size_t>(newLength), s_.size()));
    }

    void Append(const Char* s) { s_ += s ? s : Nothing(); }
    void AppendChar(Char c) { s_ += c; }

    friend bool operator==(const CStringT& a, const CStringT& b) { return a.s_ == b.s_; }
    // A null pointer compares equal to empty text.
    friend bool operator==(const CStringT& a, const Char* b) { return a.s_ == (b ? b : Nothing()); }
    friend bool operator!=(const CStringT& a, const CStringT& b) { return a.s_ != b.s_; }
    friend bool operator!=(const CStringT& a, const Char* b) { return !(a == b); }
    friend bool operator<(const CStringT& a, const CStringT& b) { return a.s_ < b.s_; }

protected:
    static const Char* Nothing() {
        // One static terminator serves every null argument as a valid empty string.
        static const Char empty[1] = {0};
        return empty;
    }
    static const Char* Blanks() {
        static const Char blanks[] = {' ', '\t', '\r', '\n', '\v', '\f', 0};
        return blanks;
    }
    static StdString Lower(StdString s) {
        for (auto& c : s) c = static_cast<Char>(std::towlower(static_cast<wint_t>(c)));
        return s;
    }
    bool InRange(int i) const { return i >= 0 && i < GetLength(); }
    // For a length of 5, Start(-3) is 0 and Start(9) is 5.
    size_t Start(int i) const { return static_cast<size_t>(std::clamp(i, 0, GetLength())); }
    size_t Count(int n) const { return static_cast<size_t>(std::clamp(n, 0, GetLength())); }
    static int Pos(size_t p) { return p == StdString::npos ? -1 : static_cast<int>(p); }

    StdString s_;
};
