// The resource menus of the tabbed main window: the operator menu and the
// group menu of the operator tree, each a pop-up in a bar.
#include "MenuTemplate.h"
#include "main/VekDeskDlg.h"

namespace {

const bool operatorMenu = MenuTemplates::Register(MenuTemplate{
    VekDeskDlg::IDR_OPERATOR_MENU,
    {{0, L"", MF_POPUP,
      {{VekDeskDlg::ID_SEND_MESSAGE, L"发送即时消息", MF_STRING, {}}, {VekDeskDlg::ID_CHAT_RECORDS, L"查看聊天记录", MF_STRING, {}}}}}});

const bool groupMenu = MenuTemplates::Register(MenuTemplate{
    VekDeskDlg::IDR_GROUP_MENU,
    {{0, L"", MF_POPUP, {{VekDeskDlg::ID_GROUP_BULLETIN, L"公告", MF_STRING, {}}, {VekDeskDlg::ID_GROUP_CHAT, L"多人对话", MF_STRING, {}}}}}});

}  // namespace
