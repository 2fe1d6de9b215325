// The file dialog: what it shows, the extension it adds, and answers given
// ahead of time or by a person at the dialog itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTimer>

#include "CFileDialog.h"

namespace {

constexpr const wchar_t* kFilter = L"Word 文档(*.doc)|*.doc||";

TEST(FileDialogTest, AQueuedAnswerIsTheChosenFileWithTheDefaultExtensionWhenItHasNone) {
    struct Case {
        const wchar_t* chosen;
        const wchar_t* path;
    };
    for (const Case& c : {Case{L"/tmp/records/全部", L"/tmp/records/全部.doc"}, Case{L"/tmp/a.doc", L"/tmp/a.doc"},
                          Case{L"/tmp/a.txt", L"/tmp/a.txt"}}) {
        CFileDialog dialog(FALSE, L"doc", L"全部", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFilter);
        CFileDialog::AnswerNext(c.chosen);
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.GetPathName().str(), c.path);
    }
    CFileDialog dialog(FALSE, L"doc", L"全部", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFilter);
    dialog.m_ofn.lpstrTitle = L"Save As";
    CFileDialog::CancelNext();
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    const CFileDialog::Shown shown = CFileDialog::LastShown();
    EXPECT_FALSE(shown.open);
    EXPECT_EQ(shown.title, CString(L"Save As"));
    EXPECT_EQ(shown.fileName, CString(L"全部"));
    EXPECT_EQ(shown.filter, CString(kFilter));
    EXPECT_EQ(shown.flags, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
}

TEST(FileDialogTest, ThePersonAtTheDialogSeesTheFilterAndTheProposedName) {
    QStringList filters;
    QString proposed;
    QTimer person;
    QObject::connect(&person, &QTimer::timeout, [&] {
        auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!shown) return;
        person.stop();
        filters = shown->nameFilters();
        proposed = shown->selectedFiles().value(0);
        shown->selectFile(QDir::temp().filePath(QStringLiteral("records")));
        static_cast<QDialog*>(shown)->accept();
    });
    person.start(20);
    CFileDialog dialog(FALSE, L"doc", L"全部", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFilter);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(filters, QStringList(QStringLiteral("Word 文档(*.doc) (*.doc)")));
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("/全部.doc"))) << proposed.toStdString();
    EXPECT_EQ(dialog.GetPathName().str(), QDir::temp().filePath(QStringLiteral("records.doc")).toStdWString());
    EXPECT_EQ(dialog.GetFileExt().str(), L"doc");
}

}  // namespace
