#pragma once
// The conversation that the knowledge-base upload page takes over: a chat
// window or the record manager leaves it on the bus as a buffer (int32 user
// id, then GBK: from-name, 0x02, to-name, 0x02, content, NUL), or a page
// hands the four values in. The page reads them back through the bridge;
// the texts stay here, valid until the hand-off changes.
#include <memory>

#include "CString.h"
#include "WinDefs.h"

class KnowledgeHandOff {
public:
    // Takes the buffer over (made with new char[]); an older pending one goes.
    void Hold(char* buffer);
    void Keep(LONG userId, const CString& fromName, const CString& toName, const CString& content);
    // A pending buffer becomes the hand-off and goes. A text with fewer than
    // three fields leaves the missing ones empty; the content is all that
    // follows the second separator.
    void TakePending();
    bool HasPending() const { return pending_ != nullptr; }

    LONG UserId() const { return userId_; }
    const CString& FromName() const { return fromName_; }
    const CString& ToName() const { return toName_; }
    const CString& Content() const { return content_; }

private:
    std::unique_ptr<char[]> pending_;
    LONG userId_ = 0;
    CString fromName_;
    CString toName_;
    CString content_;
};
