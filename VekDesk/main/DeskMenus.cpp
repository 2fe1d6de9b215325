// The resource menus of the main windows: the operator menu and the
// group menu of the operator tree, each a pop-up in a bar.
#include "MenuTemplate.h"
#include "main/CMainWindowDlg.h"

namespace {

const bool operatorMenu = MenuTemplates::Register(MenuTemplate{
    CMainWindowDlg::IDR_OPERATOR_MENU,
    {{0, L"", MF_POPUP,
      {{CMainWindowDlg::ID_SEND_MESSAGE, L"发送即时消息", MF_STRING, {}}, {CMainWindowDlg::ID_CHAT_RECORDS, L"查看聊天记录", MF_STRING, {}}}}}});

const bool groupMenu = MenuTemplates::Register(MenuTemplate{
    CMainWindowDlg::IDR_GROUP_MENU,
    {{0, L"", MF_POPUP, {{CMainWindowDlg::ID_GROUP_BULLETIN, L"公告", MF_STRING, {}}, {CMainWindowDlg::ID_GROUP_CHAT, L"多人对话", MF_STRING, {}}}}}});

}  // namespace
