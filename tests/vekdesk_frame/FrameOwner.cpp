#include "FrameOwner.h"

#include <cstdlib>
#include <filesystem>

#include "HandleTable.h"
#include "TestProgramFolder.h"

FrameOwner::~FrameOwner() { CloseFrame(); }

bool FrameOwner::Open(PaneJournal& journal) {
    const auto skin = std::filesystem::path(std::getenv("VEK_SOURCE_DIR")) / "Skin";
    std::filesystem::copy(skin, TestProgramFolder::Path() / "Skin", std::filesystem::copy_options::recursive);
    frame = new CClassicFrameDlg(this);
    frame->SetPaneMaker(TestChatPane::MakerFor(journal));
    if (!frame->CreateOnDesktop()) {
        delete frame;
        frame = nullptr;
        return false;
    }
    frameHandle_ = frame->m_hWnd;
    return true;
}

void FrameOwner::CloseFrame() {
    if (HandleTable::IsLive(frameHandle_)) frame->DestroyWindow();
    frame = nullptr;
    frameHandle_ = nullptr;
}
