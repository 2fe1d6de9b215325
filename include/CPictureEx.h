#pragma once
// A static that shows an animated picture, such as the browser panes'
// loading animation. It plays only while it is in sight.
#include "CStatic.h"
#include "MoviePlayer.h"

class CPictureEx : public CStatic {
public:
    // A picture under the program folder; FALSE when it cannot be read.
    BOOL Load(LPCTSTR path);
    void UnLoad();
    // Starts the animation from its first frame; FALSE with no picture loaded.
    BOOL Draw();
    CSize GetSize() const { return player_.GetSize(); }
    bool IsPlaying() const { return player_.IsPlaying(); }

protected:
    void OnShowWindow(BOOL show, UINT status) override;

private:
    MoviePlayer player_;
};
