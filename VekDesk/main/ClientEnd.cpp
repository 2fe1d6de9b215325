#include "main/ClientEnd.h"

#include "CMsgProc.h"
#include "common/CMsgDlg.h"
#include "common/CUserDatabase.h"
#include "CUtility.h"
#include "CWnd.h"
#include "HostMessages.h"

void ClientEnd::Finish(CWnd* host) {
    CUserDatabase::LogKeptAsTheEndBegins();
    if (host) host->SendMessage(WM_LEAVE_SERVER);
    // Lines that came until the server let go are shown and stored as any.
    CMsgProc::Instance()->LoopReceiver();
    CUserDatabase::Release();
    CMsgProc::Release();
    if (host) host->SendMessage(WM_CLOSE);
}

bool ClientEnd::RowsLost() { return CUserDatabase::DroppedRows() > 0; }

void ClientEnd::Hasten() {
    CUtility::Instance()->WriteToLog("Asked again to end: the end waits for nobody any more");
    CMsgDlg::EndEvery(IDCANCEL);
}
