#pragma once
// The end of the client, whichever way it comes: the local database stores
// the chat lines it still keeps (waiting a moment for a lock another program
// holds, telling the operator of what it cannot store) and closes, the pump
// lets go of every window, and the host window is closed, which ends the
// program.
class CWnd;

class ClientEnd {
public:
    static void Finish(CWnd* host);
};
