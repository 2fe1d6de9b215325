#include "LogonFailure.h"

#include "common/CTextInfo.h"

CString LogonFailure::Text(HostLogon::Outcome outcome, std::uint32_t refusal) {
    const CTextInfo* texts = CTextInfo::Instance();
    switch (outcome) {
    case HostLogon::Outcome::Accepted: return CString();
    case HostLogon::Outcome::Unreachable: return texts->Get(CTextInfo::MT0007);
    case HostLogon::Outcome::NoAnswer: return texts->Get(CTextInfo::MT0008);
    case HostLogon::Outcome::Refused: return RefusalText(refusal);
    }
    return CString();
}

CString LogonFailure::RefusalText(std::uint32_t refusal) {
    const CTextInfo* texts = CTextInfo::Instance();
    if (refusal == kUnknownUser) return texts->Get(CTextInfo::MT0004);
    if (refusal == kWrongPassword) return texts->Get(CTextInfo::MT0005);
    return texts->Fill(CTextInfo::MT0006, static_cast<int>(refusal));
}
