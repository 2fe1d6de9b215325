#pragma once
// The visitors' side of their conversations, as far as the server plays it:
// each visitor's number and what the visitor heard from operators (lines,
// hand-overs, blocking, the end), in the order heard, for the tests to read.
// Texts are UTF-8.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class VisitorSide {
public:
    // The number the visitor's frames carry (the request's site number).
    void Learn(const std::string& key, std::int32_t number);
    // The visitor with that key has that number.
    bool IsNumberOf(const std::string& key, std::int32_t number) const;

    void Hear(const std::string& key, const std::string& event);
    std::vector<std::string> Heard(const std::string& key) const;

private:
    struct Visitor {
        std::optional<std::int32_t> number;
        std::vector<std::string> heard;
    };
    const Visitor* Find(const std::string& key) const;

    std::map<std::string, Visitor> visitors_;
};
