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
    // Another request to end while the end waits on the operator or the
    // server: it waits no more. Every message box ends as by its close
    // button, later ones too, and the host stops waiting for the server; the
    // rows the database could not store are then dropped (and logged).
    static void Hasten(CWnd* host);
    // Whether the client dropped chat lines or other rows it could not
    // store, at its end or at any closing of the database before it (one that
    // an end interrupted included).
    static bool RowsLost();
};
