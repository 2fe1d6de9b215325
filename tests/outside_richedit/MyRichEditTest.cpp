/*
 * Tests CMyRichEditCtrl over its Qt document. Emoticon codes become embedded pictures yet read
 * back as codes, typed codes convert, appended titles and words keep their colour and indent, and
 * change notifications are on from the start. SetUp makes a fresh program folder holding three 18
 * × 18 single-colour face images, creates the control inside a popup parent, and hands it the
 * three codes and files. TearDown ends the folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <QImage>
#include <QTextBlock>
#include <QTextEdit>

#include "CMyRichEditCtrl.h"
#include "Colour.h"
#include "TestProgramFolder.h"
#include "WindowProbe.h"

namespace {

// kCodes[i] is drawn with kFiles[i], and Init receives both with the count 3.
const wchar_t* const kCodes[] = {L"[:)]", L"[:D]", L"[:~(]"};
const char* const kFiles[] = {"Face\\face01.png", "Face\\face03.png", "Face\\face08.png"};

class MyRichEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestProgramFolder::Begin();
        std::filesystem::create_directories(TestProgramFolder::Path() / "Face");
        const Qt::GlobalColor colours[] = {Qt::yellow, Qt::green, Qt::cyan};
        for (int i = 0; i < 3; ++i) {
            QImage face(18, 18, QImage::Format_RGB32);
            face.fill(colours[i]);
            std::string name = kFiles[i];
            // The control is given the backslashed names, while the images are written to disk
            // with '/' separators.
            std::replace(name.begin(), name.end(), '\\', '/');
            face.save(QString::fromStdString((TestProgramFolder::Path() / name).string()));
        }
        ASSERT_TRUE(parent.CreateEx(0, nullptr, L"parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 360, 240), nullptr, 0));
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE, CRect(0, 0, 360, 240), &parent, 9073));
        edit.Init(3, kCodes, kFiles);
    }
    void TearDown() override { TestProgramFolder::End(); }

    QTextDocument* Document() const { return qobject_cast<QTextEdit*>(edit.GetWidget())->document(); }
    // Each picture appears as one U+FFFC object replacement character in the plain text, so
    // counting those counts pictures.
    int Pictures() const { return static_cast<int>(Document()->toPlainText().count(QChar::ObjectReplacementCharacter)); }
    CString AllText() {
        // Selecting 0 to -1 selects everything, so GetText returns the whole contents with
        // pictures turned back into their codes.
        edit.SetSel(0, -1);
        return edit.GetText();
    }

    CWnd parent;
    CMyRichEditCtrl edit;
};

}  // namespace

TEST_F(MyRichEditTest, CodesAreDrawnAsPicturesAndReadBackAsCodes) {
    struct Case {
        const wchar_t* text;
        int pictures;
    };
    // "[:~(][:)]" places two codes next to each other. "[!] [:" holds no complete code, so it
    // gives 0 pictures. The CRLF case must read back with "\r\n" intact.
    for (const Case row : {Case{L"hi [:)] and [:D]", 2}, Case{L"[:~(][:)]", 2}, Case{L"[!] [:", 0},
                           Case{L"two\r\nlines [:D]", 1}}) {
        SCOPED_TRACE(QString::fromWCharArray(row.text).toStdString());
        // The text is cleared between cases, because SetText adds to what is already there.
        edit.SetWindowText(L"");
        edit.SetText(row.text);
        EXPECT_EQ(Pictures(), row.pictures);
        EXPECT_EQ(std::wstring(AllText().GetString()), row.text);
    }
}

TEST_F(MyRichEditTest, ACodeTypedByHandBecomesItsPicture) {
    edit.SetFocus();
    for (const QString& key : {QStringLiteral("["), QStringLiteral(":"), QStringLiteral(")"), QStringLiteral("]")})
        WindowProbe::Key(&edit, Qt::Key_unknown, Qt::NoModifier, key);
    EXPECT_EQ(Pictures(), 1);
    EXPECT_EQ(std::wstring(AllText().GetString()), L"[:)]");
}

TEST_F(MyRichEditTest, TitlesAndWordsAreAppendedWithTheirColoursAndIndents) {
    PARAFORMAT2 paragraph;
    paragraph.dwMask = PFM_STARTINDENT;
    paragraph.dxStartIndent = 10;
    edit.SetParaFormat(paragraph);
    // The title's trailing "\r\n" ends its block, so the block text on the next check is the title
    // without it.
    edit.SetTitle(L"Li Lei 12:30:05\r\n", 0xff0000);
    paragraph.dxStartIndent = 200;
    edit.SetParaFormat(paragraph);
    edit.SetText(L"hello");
    edit.SetText(L"\r\n");

    const QTextBlock title = Document()->firstBlock();
    const QTextBlock words = title.next();
    EXPECT_EQ(title.text(), QStringLiteral("Li Lei 12:30:05"));
    EXPECT_EQ(Colour::FromQt(title.begin().fragment().charFormat().foreground().color()), 0xff0000u);
    // The indent is compared divided by 15: 10 gives about 0.667 and 200 gives about 13.33. Each
    // block keeps the indent that was set before it was appended.
    EXPECT_DOUBLE_EQ(title.blockFormat().leftMargin(), 10 / 15.0);
    EXPECT_EQ(words.text(), QStringLiteral("hello"));
    EXPECT_EQ(Colour::FromQt(words.begin().fragment().charFormat().foreground().color()), 0u);
    EXPECT_DOUBLE_EQ(words.blockFormat().leftMargin(), 200 / 15.0);
    EXPECT_EQ(std::wstring(AllText().GetString()), L"Li Lei 12:30:05\r\nhello\r\n");
}

TEST_F(MyRichEditTest, ChangesReachTheParentFromTheStart) {
    // ENM_CHANGE is already set without any call to SetEventMask.
    EXPECT_TRUE(edit.GetEventMask() & ENM_CHANGE);
}
