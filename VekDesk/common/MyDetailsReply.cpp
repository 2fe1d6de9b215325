/*
 * Splits the reply into fields, copies the first seven as wide texts into the own record in their
 * order, and reads an eighth, if present, as the typing-preview number.
 */
#include "common/MyDetailsReply.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "CInfoMgr.h"
#include "common/PayloadText.h"

bool MyDetailsReply::Store(std::string_view payload) {
    strUserInfo* me = CInfoMgr::Instance()->GetMyInfo();
    if (!me) return false;
    // The record is marked loaded even when the payload holds no fields.
    me->detailsLoaded = true;
    RecordText* const texts[] = {&me->realName, &me->mobile, &me->telephone, &me->qq,
                                 &me->msn,      &me->email,  &me->greeting};
    const std::vector<std::string_view> fields = PayloadText::Fields(payload);
    const std::size_t textCount = std::min(fields.size(), std::size(texts));
    for (std::size_t i = 0; i < textCount; ++i) *texts[i] = PayloadText::Wide(fields[i]);
    if (fields.size() > std::size(texts)) me->typingPreview = PayloadText::Decimal(fields[std::size(texts)]);
    return true;
}
