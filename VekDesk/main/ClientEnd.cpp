#include "main/ClientEnd.h"

#include "CMsgProc.h"
#include "common/CUserDatabase.h"
#include "CWnd.h"

void ClientEnd::Finish(CWnd* host) {
    CUserDatabase::Release();
    CMsgProc::Release();
    if (host) host->SendMessage(WM_CLOSE);
}
