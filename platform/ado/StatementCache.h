#pragma once
// The prepared statements of one connection, kept by their SQLite text so that
// a statement run again skips compilation. Bounded: the least recently used
// statement that is not in use goes when a new one needs room. A statement is
// lent to one user at a time; a second user of the same text meanwhile gets a
// statement of its own that is not kept.
#include "SqliteStatement.h"

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

class StatementCache {
    struct Slot {
        SqliteStatement statement;
        bool busy = false;
        Slot(sqlite3* db, const std::string& sql) : statement(db, sql) {}
    };

public:
    // While it lives, the statement is the holder's; it comes back reset,
    // with its bindings cleared.
    class Lease {
    public:
        explicit Lease(std::shared_ptr<Slot> slot);
        ~Lease();
        Lease(Lease&& other) noexcept = default;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease& operator=(Lease&&) = delete;

        SqliteStatement& operator*() const { return slot_->statement; }
        SqliteStatement* operator->() const { return &slot_->statement; }

    private:
        std::shared_ptr<Slot> slot_;
    };

    explicit StatementCache(std::size_t capacity) : capacity_(capacity) {}

    // Raises _com_error when the text does not compile.
    Lease Acquire(sqlite3* db, const std::string& sql);
    // Lets go of every statement; one still lent out is finalized when it
    // comes back.
    void Clear();
    std::size_t Size() const { return slots_.size(); }

private:
    struct Kept {
        std::shared_ptr<Slot> slot;
        std::list<std::string>::iterator use;
    };
    void MakeRoom();

    std::size_t capacity_;
    std::unordered_map<std::string, Kept> slots_;
    // Texts from the most to the least recently used.
    std::list<std::string> uses_;
};
