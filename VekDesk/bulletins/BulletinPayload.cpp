/*
 * Writes the text, the separator and the recipient ids into a CFrameWriter of CAPACITY bytes, then
 * copies out the bytes it used.
 */
#include "bulletins/BulletinPayload.h"

#include "CFrameWriter.h"

std::optional<std::string> BulletinPayload::Build(const std::string& gbkText, const std::set<std::int32_t>& recipients) {
    CFrameWriter writer(static_cast<int>(CAPACITY));
    bool fits = writer.AppendBytes(gbkText) && writer.AppendByte('\x02');
    // Stops at the first append that does not fit. std::set already yields the ids in ascending
    // order.
    for (auto id = recipients.begin(); fits && id != recipients.end(); ++id) fits = writer.AppendInt32(*id);
    if (!fits) return std::nullopt;
    return std::string(writer.Payload(), static_cast<std::size_t>(writer.Length()));
}
