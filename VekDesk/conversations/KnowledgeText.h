#pragma once
// The content of a knowledge-base entry as the pop-up shows and inserts it:
// the page's HTML as plain text. "<BR>" and "</P>" end lines ("\r\n"),
// "&nbsp;" is a space, and every other tag, from a "<" to the next ">", goes;
// text outside tags stays as it is.
#include "CString.h"

class KnowledgeText {
public:
    static CString PlainOf(const CString& html);
};
