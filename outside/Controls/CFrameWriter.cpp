#include "CFrameWriter.h"

#include <algorithm>

#include "StoreRecords.h"

CFrameWriter::CFrameWriter(int capacity) : capacity_(std::clamp(capacity, 0, MAX_CAPACITY)) {
    payload_.reserve(static_cast<size_t>(capacity_));
}

bool CFrameWriter::AppendByte(char byte) { return AppendBytes(std::string_view(&byte, 1)); }

bool CFrameWriter::AppendInt32(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    const char bytes[4] = {static_cast<char>(bits & 0xFF), static_cast<char>((bits >> 8) & 0xFF),
                           static_cast<char>((bits >> 16) & 0xFF), static_cast<char>((bits >> 24) & 0xFF)};
    return AppendBytes(std::string_view(bytes, sizeof bytes));
}

bool CFrameWriter::AppendKey(std::string_view key) {
    key = key.substr(0, key.find('\0'));
    if (key.size() > static_cast<size_t>(VISITOR_KEY_BYTES)) return false;
    std::string field(key);
    field.resize(VISITOR_KEY_BYTES, '\0');
    return AppendBytes(field);
}

bool CFrameWriter::AppendBytes(std::string_view bytes) {
    if (bytes.size() > static_cast<size_t>(Room())) return false;
    payload_.append(bytes);
    return true;
}

int CFrameWriter::Room() const { return capacity_ - static_cast<int>(payload_.size()); }

const char* CFrameWriter::Payload() const { return payload_.data(); }

short CFrameWriter::Length() const { return static_cast<short>(payload_.size()); }
