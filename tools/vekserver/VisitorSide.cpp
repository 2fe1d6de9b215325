/*
 * Keeps a record per visitor key holding an optional number and a log of heard events. Learn and
 * Hear create the record on first use. IsNumberOf and Heard only look the record up through Find.
 */
#include "VisitorSide.h"

void VisitorSide::Learn(const std::string& key, std::int32_t number) { visitors_[key].number = number; }

bool VisitorSide::IsNumberOf(const std::string& key, std::int32_t number) const {
    const Visitor* visitor = Find(key);
    // If the record was made by Hear alone, its number is empty and never matches.
    return visitor && visitor->number == number;
}

void VisitorSide::Hear(const std::string& key, const std::string& event) { visitors_[key].heard.push_back(event); }

std::vector<std::string> VisitorSide::Heard(const std::string& key) const {
    const Visitor* visitor = Find(key);
    return visitor ? visitor->heard : std::vector<std::string>();
}

const VisitorSide::Visitor* VisitorSide::Find(const std::string& key) const {
    const auto found = visitors_.find(key);
    return found == visitors_.end() ? nullptr : &found->second;
}
