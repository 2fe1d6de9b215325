#pragma once
// The end of the client, whichever way it comes: the client leaves the
// server, so that the server takes the operator as gone and sends him
// nothing more, and handles what the server sent until then; the local
// database stores the chat lines it still keeps (waiting a moment for a lock
// another program holds, telling the operator of what it cannot store) and
// closes; the pump lets go of every window, and the host window is closed,
// which ends the program.
class CWnd;

class ClientEnd {
public:
    static void Finish(CWnd* host);
    // Another request to end while the end waits on the operator: he is
    // waited for no more. Every message box ends as by its close button,
    // later ones too; the rows the database could not store are then dropped
    // (and logged). The wait for the server to let go goes on (it is short
    // and bounded): whatever the server sent until then is handled and
    // stored as any line.
    static void Hasten();
    // Whether the client dropped chat lines or other rows it could not
    // store, at its end or at any closing of the database before it (one that
    // an end interrupted included).
    static bool RowsLost();
};
