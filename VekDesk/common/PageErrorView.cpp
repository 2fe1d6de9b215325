/*
 * Supplies the text and the refresh button as template entries; at layout, the text is centred in
 * the area and the button is set at a fixed offset from the text's top left.
 */
#include "common/PageErrorView.h"

namespace {

// Where the button stands inside the text's gap, and its size.
constexpr int kRefreshLeft = 37;
constexpr int kRefreshTop = 20;
constexpr int kRefreshWidth = 40;
constexpr int kRefreshHeight = 20;

}  // namespace

ControlTemplate PageErrorView::TextControl() {
    return {IDC_TEXT, L"Static", {0, 0, 210, 60}, SS_LEFT, L"由于网络原因，页面显示遇到问题\r\n\r\n请点击       后重试"};
}

ControlTemplate PageErrorView::RefreshControl() {
    return {IDC_REFRESH, L"Button", {0, 0, kRefreshWidth, kRefreshHeight}, BS_PUSHBUTTON, L"刷新"};
}

void PageErrorView::Place(CStatic& text, CButton& refresh, const CRect& area) {
    // Until both controls exist, there is nothing to place.
    if (!text.GetSafeHwnd() || !refresh.GetSafeHwnd()) return;
    CentreIn(text, area);
    CRect label;
    text.GetWindowRect(&label);
    // Window rectangles come in screen coordinates, while MoveWindow takes the parent's client
    // coordinates.
    text.GetParent()->ScreenToClient(&label);
    refresh.MoveWindow(label.left + kRefreshLeft, label.top + kRefreshTop, kRefreshWidth, kRefreshHeight);
}

void PageErrorView::Show(CStatic& text, CButton& refresh, int show) {
    text.ShowWindow(show);
    refresh.ShowWindow(show);
}

void PageErrorView::CentreIn(CWnd& window, const CRect& area) {
    CRect own;
    window.GetWindowRect(&own);
    // A 210x60 text in a 400x300 area at 0,0 goes to 95,120.
    window.MoveWindow(area.left + (area.Width() - own.Width()) / 2, area.top + (area.Height() - own.Height()) / 2,
                      own.Width(), own.Height());
}
