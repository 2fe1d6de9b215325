#pragma once
// The updater program: with any argument it runs silently, beside the
// running client; without one it shows its window and waits for "更新".
#include "CWinApp.h"

class CUpdateApp : public CWinApp {
public:
    // Runs the window; FALSE, so that the program ends with it.
    BOOL InitInstance() override;
};
