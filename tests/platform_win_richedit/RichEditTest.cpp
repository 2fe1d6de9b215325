/*
 * Tests the rich edit control from two sides: Win32-style calls and messages on CRichEditCtrl, and
 * the QTextEdit document, viewport and scroll bar beneath it. Each test gets a fresh
 * RecordingParent popup with the edit filling it. The parent logs command codes, EN_LINK and
 * EN_DROPFILES notifications, so tests can check what the event mask lets through. Mouse positions
 * are worked out from Qt cursor rectangles and mapped into the edit's window coordinates.
 * DroppedFiles, which yields an HDROP that DragQueryFile reads, is also tested on its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QApplication>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QUrl>

#include "CRichEditCtrl.h"
#include "Colour.h"
#include "DroppedFiles.h"
#include "TestProgramFolder.h"
#include "WindowProbe.h"

namespace {

constexpr UINT kEditId = 9073;

// A parent that writes down what its rich edit tells it.
class RecordingParent : public CWnd {
public:
    std::vector<WORD> commands;
    std::vector<ENLINK> links;
    std::vector<std::vector<std::wstring>> drops;
    // Handed back to the edit as the EN_LINK result. No test here changes it from 0.
    LRESULT linkAnswer = 0;

    // Holds only the EN_CHANGE codes, apart from commands, so that focus and other codes don't
    // disturb the change counts.
    std::vector<WORD> changes;

    BOOL OnCommand(WPARAM wParam, LPARAM) override {
        // Commands from other controls are ignored but still reported as handled.
        if (LOWORD(wParam) != kEditId) return TRUE;
        commands.push_back(HIWORD(wParam));
        if (HIWORD(wParam) == EN_CHANGE) changes.push_back(HIWORD(wParam));
        return TRUE;
    }
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override {
        const auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->code == EN_LINK) {
            // The whole ENLINK is copied, so msg and chrg stay readable after the notification
            // returns.
            links.push_back(*reinterpret_cast<ENLINK*>(lParam));
            *result = linkAnswer;
        }
        // The paths are copied out while the notification is being handled.
        if (header->code == EN_DROPFILES) drops.push_back(Paths(reinterpret_cast<ENDROPFILES*>(lParam)->hDrop));
        return TRUE;
    }

private:
    static std::vector<std::wstring> Paths(HANDLE drop) {
        std::vector<std::wstring> paths;
        const auto handle = static_cast<HDROP>(drop);
        // An index of 0xFFFFFFFF asks DragQueryFile for the number of files. It is asked again on
        // each pass.
        for (UINT i = 0; i < DragQueryFile(handle, 0xFFFFFFFF, nullptr, 0); ++i) {
            // A call with no buffer gives the path length without a terminator, so +1 makes room
            // for one. The next call returns the characters copied, and resize drops the
            // terminator. For example, /d has length 2, a buffer of 3, and 2 characters copied.
            std::wstring path(DragQueryFile(handle, i, nullptr, 0) + 1, L'\0');
            path.resize(DragQueryFile(handle, i, path.data(), static_cast<UINT>(path.size())));
            paths.push_back(path);
        }
        return paths;
    }
};

class RichEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, L"parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 420, 300), nullptr, 0));
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE, CRect(0, 0, 420, 300), &parent, kEditId));
        WindowProbe::ProcessEvents();
    }

    QTextEdit* Qt() const { return qobject_cast<QTextEdit*>(edit.GetWidget()); }

    // The point of the window over the middle of the character at `position`.
    CPoint PointOf(int position) const {
        // The x is halfway between the cursor rectangles before and after the character, and the y
        // is the centre of the first one, mapped from viewport to edit coordinates. The position
        // must lie before the document's end so that position + 1 is valid.
        QTextCursor cursor(Qt()->document());
        cursor.setPosition(position);
        const QRect left = Qt()->cursorRect(cursor);
        cursor.setPosition(position + 1);
        const QRect right = Qt()->cursorRect(cursor);
        const QPoint middle = Qt()->viewport()->mapTo(Qt(), QPoint((left.x() + right.x()) / 2, left.center().y()));
        return CPoint(middle.x(), middle.y());
    }

    void Append(const wchar_t* text) {
        // Moving the selection to the end first makes ReplaceSel append.
        edit.SetSel(-1, -1);
        edit.ReplaceSel(text);
    }

    // Writes a 16 by 16 yellow PNG for InsertPicture. The file lives only as long as the temporary
    // folder.
    static QString MakePicture(const QTemporaryDir& folder) {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::yellow);
        const QString path = folder.filePath(QStringLiteral("face.png"));
        image.save(path);
        return path;
    }

    RecordingParent parent;
    CRichEditCtrl edit;
};

struct ParagraphCase {
    const wchar_t* text;
    COLORREF colour;
    LONG startIndent;
    bool bold;
};

}  // namespace

TEST_F(RichEditTest, ParagraphsKeepTheirColoursAndIndents) {
    const std::vector<ParagraphCase> cases = {
        {L"Li Lei 12:30:05", 0xff0000, 10, false},
        {L"hello there", 0x000000, 200, false},
        {L"system line", 0x505050, 200, true},
        {L"own title", 0x408000, 0, false},
    };
    // Each row sets the paragraph and character formats on the empty selection at the end, then
    // replaces it with the text and a CRLF, so the new paragraph carries those formats.
    for (const ParagraphCase& row : cases) {
        edit.SetSel(-1, -1);
        PARAFORMAT2 paragraph;
        paragraph.dwMask = PFM_STARTINDENT;
        paragraph.dxStartIndent = row.startIndent;
        edit.SetParaFormat(paragraph);
        CHARFORMAT2W format;
        format.dwMask = CFM_COLOR | CFM_BOLD;
        format.crTextColor = row.colour;
        format.dwEffects = row.bold ? CFE_BOLD : 0;
        edit.SetSelectionCharFormat(format);
        edit.ReplaceSel((std::wstring(row.text) + L"\r\n").c_str());
    }
    QTextBlock block = Qt()->document()->firstBlock();
    LONG position = 0;
    for (const ParagraphCase& row : cases) {
        SCOPED_TRACE(QString::fromWCharArray(row.text).toStdString());
        EXPECT_EQ(block.text().toStdWString(), row.text);
        // The Qt margin is expected to be the indent divided by 15, so 200 gives about 13.33 and
        // 10 gives about 0.67.
        EXPECT_DOUBLE_EQ(block.blockFormat().leftMargin(), row.startIndent / 15.0);
        const QTextCharFormat characters = block.begin().fragment().charFormat();
        EXPECT_EQ(Colour::FromQt(characters.foreground().color()), row.colour);
        EXPECT_EQ(characters.fontWeight() == QFont::Bold, row.bold);

        // The first two characters of each paragraph are selected to read its formats back through
        // the Win32 side. position advances by block.length(), which also counts the paragraph
        // separator: the first row's 15 characters give 16.
        edit.SetSel(position, position + 2);
        CHARFORMAT2W read;
        edit.GetSelectionCharFormat(read);
        EXPECT_EQ(read.crTextColor, row.colour);
        EXPECT_EQ((read.dwEffects & CFE_BOLD) != 0, row.bold);
        PARAFORMAT2 paragraph;
        edit.GetParaFormat(paragraph);
        EXPECT_EQ(paragraph.dxStartIndent, row.startIndent);
        position += block.length();
        block = block.next();
    }
}

TEST_F(RichEditTest, APictureReadsBackAsItsCode) {
    QTemporaryDir folder;
    const QString picture = MakePicture(folder);
    Append(L"a");
    // The picture takes one character in the Qt document, at position 1, yet reads back as its
    // code in text.
    EXPECT_TRUE(edit.InsertPicture(picture.toStdWString().c_str(), L"[:)]"));
    Append(L"b\r\nc");
    EXPECT_EQ(Qt()->document()->characterAt(1), QChar::ObjectReplacementCharacter);

    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(std::wstring(text.GetString()), L"a[:)]b\r\nc");
    // The expected counts are 5 without CRLF (a, picture, b, line break, c) and 6 with CRLF.
    // GetTextLength also gives 6.
    EXPECT_EQ(edit.GetTextLengthEx(), 5);
    EXPECT_EQ(edit.GetTextLengthEx(GTL_USECRLF), 6);
    EXPECT_EQ(edit.GetTextLength(), 6);
    CString range;
    // Positions 1 to 4 cover the picture, b and the line break, which comes back as \r alone. The
    // returned 6 is the length of that text, with the picture expanded to its four-character code.
    EXPECT_EQ(edit.GetTextRange(1, 4, range), 6);
    EXPECT_EQ(std::wstring(range.GetString()), L"[:)]b\r");
    edit.SetSel(0, 2);
    // A selection of 0 to 2 covers a and the picture, which again reads as its code.
    EXPECT_EQ(std::wstring(edit.GetSelText().GetString()), L"a[:)]");
    // A picture file that doesn't exist makes InsertPicture fail.
    EXPECT_FALSE(edit.InsertPicture(folder.filePath(QStringLiteral("none.png")).toStdWString().c_str(), L"[x]"));
}

TEST_F(RichEditTest, DetectsAddressesAsLinks) {
    struct Case {
        const wchar_t* text;
        const wchar_t* link;  // null: no link
    };
    const std::vector<Case> cases = {
        {L"see http://example.com/a?b=1 now", L"http://example.com/a?b=1"},
        {L"visit www.example.com.", L"www.example.com"},
        {L"(https://x.y/z)", L"https://x.y/z"},
        {L"write to mailto:a@b.c", L"mailto:a@b.c"},
        {L"plain words only", nullptr},
    };
    edit.SetAutoURLDetect(TRUE);
    for (const Case& row : cases) {
        SCOPED_TRACE(QString::fromWCharArray(row.text).toStdString());
        edit.SetWindowText(row.text);
        std::wstring found;
        // Each case is one line, so the anchored fragments of the first block hold every link
        // found.
        for (auto it = Qt()->document()->firstBlock().begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor()) found += it.fragment().text().toStdWString();
        EXPECT_EQ(found, row.link ? row.link : L"");
    }
}

TEST_F(RichEditTest, AClickOnALinkTellsTheParentItsRange) {
    edit.SetAutoURLDetect(TRUE);
    edit.SetEventMask(ENM_LINK);
    edit.SetWindowText(L"see http://example.com/a now");
    const CPoint onLink = PointOf(10);
    WindowProbe::LeftClick(&edit, onLink.x, onLink.y);
    // With ENM_LINK set, a single click gives two EN_LINK notices, one for the press and one for
    // the release.
    ASSERT_EQ(parent.links.size(), 2u);
    EXPECT_EQ(parent.links[0].msg, WM_LBUTTONDOWN);
    EXPECT_EQ(parent.links[1].msg, WM_LBUTTONUP);
    EXPECT_EQ(parent.links[0].nmhdr.idFrom, kEditId);
    EXPECT_EQ(parent.links[0].chrg.cpMin, 4);
    EXPECT_EQ(parent.links[0].chrg.cpMax, 24);
    CString text;
    edit.GetTextRange(parent.links[0].chrg.cpMin, parent.links[0].chrg.cpMax, text);
    EXPECT_EQ(std::wstring(text.GetString()), L"http://example.com/a");

    // Position 1 is inside "see", so no further link notice arrives.
    const CPoint onPlain = PointOf(1);
    WindowProbe::LeftClick(&edit, onPlain.x, onPlain.y);
    EXPECT_EQ(parent.links.size(), 2u);
}

TEST_F(RichEditTest, ALinkMadeByFormatKeepsTheColourItCovers) {
    edit.SetEventMask(ENM_LINK);
    Append(L"offer ");
    CHARFORMAT2W red;
    red.dwMask = CFM_COLOR;
    red.crTextColor = RGB(200, 0, 0);
    // Red set on the empty selection at the end colours the text appended next, from character 6
    // onward.
    edit.SetSelectionCharFormat(red);
    Append(L"save refuse");
    // Characters 6 to 10 are "save", which is made a link through the format alone.
    edit.SetSel(6, 10);
    CHARFORMAT2W link;
    link.dwMask = CFM_LINK;
    link.dwEffects = CFE_LINK;
    edit.SetSelectionCharFormat(link);
    CHARFORMAT2W read;
    edit.GetSelectionCharFormat(read);
    EXPECT_TRUE(read.dwEffects & CFE_LINK);
    // Making text a link keeps the red colour it already had.
    EXPECT_EQ(read.crTextColor, RGB(200, 0, 0));

    const CPoint onLink = PointOf(7);
    // A press alone gives one EN_LINK, whose range is exactly the span that was formatted.
    WindowProbe::LeftPress(&edit, onLink.x, onLink.y);
    ASSERT_EQ(parent.links.size(), 1u);
    EXPECT_EQ(parent.links[0].chrg.cpMin, 6);
    EXPECT_EQ(parent.links[0].chrg.cpMax, 10);
    WindowProbe::LeftRelease(&edit, onLink.x, onLink.y);

    // Clearing CFE_LINK on the same span must remove the anchor and the underline but keep the
    // red. Position 8 lies inside that span.
    link.dwEffects = 0;
    edit.SetSel(6, 10);
    edit.SetSelectionCharFormat(link);
    // plain comes from the first fragment, "offer ", which was never a link.
    const QTextCharFormat plain = Qt()->document()->firstBlock().begin().fragment().charFormat();
    QTextCursor at(Qt()->document());
    at.setPosition(8);
    EXPECT_FALSE(at.charFormat().isAnchor());
    EXPECT_FALSE(at.charFormat().fontUnderline());
    EXPECT_EQ(Colour::FromQt(at.charFormat().foreground().color()), RGB(200, 0, 0));
    EXPECT_FALSE(plain.isAnchor());
}

TEST_F(RichEditTest, TheEventMaskDecidesWhatReachesTheParent) {
    edit.SetAutoURLDetect(TRUE);
    edit.SetWindowText(L"go www.example.com");
    Append(L"x");
    const CPoint onLink = PointOf(5);
    // The default mask is ENM_NONE, so neither the edit nor the link click reaches the parent.
    WindowProbe::LeftClick(&edit, onLink.x, onLink.y);
    EXPECT_TRUE(parent.changes.empty());
    EXPECT_TRUE(parent.links.empty());

    // EM_SETEVENTMASK returns the previous mask, which is ENM_NONE here.
    EXPECT_EQ(edit.SendMessage(EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_LINK), static_cast<LRESULT>(ENM_NONE));
    EXPECT_EQ(edit.GetEventMask(), ENM_CHANGE | ENM_LINK);
    edit.SetSel(-1, -1);
    // A raw EM_REPLACESEL also sends EN_CHANGE once the mask allows it.
    edit.SendMessage(EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(L"y"));
    EXPECT_EQ(parent.changes, std::vector<WORD>{EN_CHANGE});
    WindowProbe::LeftClick(&edit, onLink.x, onLink.y);
    EXPECT_EQ(parent.links.size(), 2u);

    // Back at ENM_NONE, the counts stay at one change and two link notices.
    edit.SetEventMask(ENM_NONE);
    Append(L"z");
    WindowProbe::LeftClick(&edit, onLink.x, onLink.y);
    EXPECT_EQ(parent.changes.size(), 1u);
    EXPECT_EQ(parent.links.size(), 2u);
}

TEST_F(RichEditTest, SettingTheTextIsOneChange) {
    edit.SetEventMask(ENM_CHANGE);
    // Each SetWindowText counts as exactly one EN_CHANGE, including the one that replaces existing
    // text.
    edit.SetWindowText(L"first");
    edit.SetWindowText(L"second\r\nline");
    EXPECT_EQ(parent.changes, (std::vector<WORD>{EN_CHANGE, EN_CHANGE}));
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text.str(), L"second\r\nline");
}

TEST_F(RichEditTest, APostedScrollToTheBottomShowsTheLastLine) {
    for (int i = 0; i < 200; ++i) Append((L"line " + std::to_wstring(i) + L"\r\n").c_str());
    EXPECT_GE(edit.GetLineCount(), 200);
    QScrollBar* bar = Qt()->verticalScrollBar();
    bar->setValue(0);
    // The message is posted, so the scroll bar doesn't move until events are processed.
    edit.PostMessage(WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(bar->value(), 0);
    WindowProbe::ProcessEvents();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    // Scrolling up three lines takes the view off the bottom.
    edit.LineScroll(-3);
    EXPECT_LT(bar->value(), bar->maximum());
}

TEST_F(RichEditTest, DroppedFilesReachTheParentWithEveryPath) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/first report.txt")), QUrl::fromLocalFile(QStringLiteral("/tmp/图片.png"))});
    // Sends a drag-enter and then a drop straight to the viewport, carrying two paths: one with a
    // space and one with non-ASCII characters.
    auto drop = [&] {
        QWidget* viewport = Qt()->viewport();
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &dropped);
    };
    // Without ENM_DROPFILES, the drop reaches nothing in the parent.
    drop();
    EXPECT_TRUE(parent.drops.empty());
    edit.SetEventMask(ENM_DROPFILES);
    drop();
    ASSERT_EQ(parent.drops.size(), 1u);
    const std::vector<std::wstring> expected = {L"/tmp/first report.txt", L"/tmp/图片.png"};
    EXPECT_EQ(parent.drops[0], expected);
    CString text;
    edit.GetWindowText(text);
    // The dropped paths are not inserted as text.
    EXPECT_TRUE(text.IsEmpty());
}

TEST(DroppedFilesTest, QueriesCountLengthsAndCutPaths) {
    HDROP stale;
    {
        DroppedFiles files({L"/a/bc", L"/d"});
        const HDROP handle = files.Handle();
        wchar_t buffer[4] = {};
        // 0xFFFFFFFF asks for the count. A null buffer asks for a path's length without the
        // terminator, so /a/bc gives 5.
        EXPECT_EQ(DragQueryFile(handle, 0xFFFFFFFF, nullptr, 0), 2u);
        EXPECT_EQ(DragQueryFile(handle, 0, nullptr, 0), 5u);
        // A buffer of 4 takes 3 characters plus the terminator, giving /a/.
        EXPECT_EQ(DragQueryFile(handle, 0, buffer, 4), 3u);
        EXPECT_EQ(std::wstring(buffer), L"/a/");
        // Index 2 lies past the two files, so the call copies nothing.
        EXPECT_EQ(DragQueryFile(handle, 2, buffer, 4), 0u);
        stale = handle;
    }
    // Once its DroppedFiles has left scope, the handle answers 0.
    EXPECT_EQ(DragQueryFile(stale, 0xFFFFFFFF, nullptr, 0), 0u);
    // A later drop, likely at the same address, is not reached through the old handle.
    DroppedFiles later({L"/e"});
    EXPECT_NE(later.Handle(), stale);
    EXPECT_EQ(DragQueryFile(stale, 0xFFFFFFFF, nullptr, 0), 0u);
    EXPECT_EQ(DragQueryFile(later.Handle(), 0xFFFFFFFF, nullptr, 0), 1u);
}

TEST_F(RichEditTest, FocusIsToldToTheParent) {
    // The parent is made the active window before SetFocus, and processing events then delivers
    // the focus change. EN_SETFOCUS must be the first command code logged.
    parent.GetWidget()->activateWindow();
    QApplication::setActiveWindow(parent.GetWidget());
    edit.SetFocus();
    WindowProbe::ProcessEvents();
    ASSERT_FALSE(parent.commands.empty());
    EXPECT_EQ(parent.commands.front(), EN_SETFOCUS);
}
