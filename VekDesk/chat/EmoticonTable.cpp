/*
 * Two parallel tables indexed alike: Codes[i] is the text an emoticon is typed as, and Files[i] is
 * its picture relative to the program folder. Both must keep COUNT entries in the same order.
 */
#include "chat/EmoticonTable.h"

const wchar_t* const EmoticonTable::Codes[COUNT] = {
    L"[:)]",  L"[:p]",  L"[:D]", L"[:|]",   L"[:?]", L"[:!]",  L"[:(]",  L"[:~(]", L"[:x]", L"[+o(]",
    L"[8(]",  L"[:@]",  L"[(@@)]", L"[$$]", L"[(T)]", L"[(p)]", L"[(g)]", L"[(m)]", L"[!]",
};

const char* const EmoticonTable::Files[COUNT] = {
    "Face\\face01.gif", "Face\\face02.gif", "Face\\face03.gif", "Face\\face04.gif", "Face\\face05.gif",
    "Face\\face06.gif", "Face\\face07.gif", "Face\\face08.gif", "Face\\face09.gif", "Face\\face10.gif",
    "Face\\face11.gif", "Face\\face12.gif", "Face\\face13.gif", "Face\\face14.gif", "Face\\face15.gif",
    "Face\\face16.gif", "Face\\face17.gif", "Face\\face18.gif", "Face\\face19.gif",
};
