/*
 * Shows a Qt file dialog for the Windows open and save calls, unless a test has queued an answer.
 * Each DoModal first records what it would show in lastShown and counts itself. It then takes the
 * oldest queued answer or asks the user, and adds the default extension to the chosen path. The
 * queue and the record are shared by all dialogs.
 */
#include "CFileDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include "CWnd.h"

namespace {

CFileDialog::Shown lastShown;
int shownCount = 0;

QString ToQString(const CString& text) { return QString::fromWCharArray(text.GetString(), text.GetLength()); }

CString FromQt(const QString& text) { return CString(text.toStdWString()); }

// "Text (*.a;*.b)|*.a;*.b||" becomes the Qt filters "Text (*.a;*.b) (*.a *.b)".
QStringList NameFilters(const CString& filter) {
    const QStringList parts = ToQString(filter).split(QLatin1Char('|'));
    QStringList filters;
    // Labels and patterns come in pairs. An empty label, as the "||" ending gives, stops the list,
    // and a last label without patterns is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) break;
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters;
}

}  // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, LPCTSTR defaultExtension, LPCTSTR fileName, DWORD flags, LPCTSTR filter,
                         CWnd* parent)
    : open_(openFileDialog),
      defaultExtension_(defaultExtension ? defaultExtension : L""),
      fileName_(fileName ? fileName : L""),
      filter_(filter ? filter : L""),
      parent_(parent) {
    m_ofn.Flags = flags;
}

std::deque<std::optional<CString>>& CFileDialog::Answers() {
    // One queue for the whole program, answered first in, first out.
    static std::deque<std::optional<CString>> answers;
    return answers;
}

void CFileDialog::AnswerNext(const CString& path) { Answers().emplace_back(path); }
void CFileDialog::CancelNext() { Answers().emplace_back(std::nullopt); }
CFileDialog::Shown CFileDialog::LastShown() { return lastShown; }
int CFileDialog::ShownCount() { return shownCount; }

INT_PTR CFileDialog::DoModal() {
    // The record is made before the answer is chosen, so a queued answer still leaves what the
    // dialog would have shown. AskUser reads its title from here, so this step must come first.
    lastShown = Shown{open_, m_ofn.lpstrTitle ? m_ofn.lpstrTitle : L"", fileName_, filter_, m_ofn.Flags};
    ++shownCount;
    std::optional<CString> chosen;
    if (!Answers().empty()) {
        chosen = Answers().front();
        Answers().pop_front();
    } else {
        chosen = AskUser();
    }
    // An empty path counts as a cancel, so AnswerNext with an empty string cancels too.
    if (!chosen || chosen->IsEmpty()) return IDCANCEL;
    pathName_ = WithDefaultExtension(*chosen);
    return IDOK;
}

std::optional<CString> CFileDialog::AskUser() const {
    QFileDialog dialog(parent_ ? parent_->GetWidget() : nullptr, ToQString(lastShown.title));
    dialog.setAcceptMode(open_ ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open_ ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Without OFN_OVERWRITEPROMPT the save dialog takes an existing file without asking.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, (m_ofn.Flags & OFN_OVERWRITEPROMPT) == 0);
    dialog.setNameFilters(NameFilters(filter_));
    dialog.setDefaultSuffix(ToQString(defaultExtension_));
    if (!fileName_.IsEmpty()) dialog.selectFile(ToQString(fileName_));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return FromQt(dialog.selectedFiles().first());
}

CString CFileDialog::WithDefaultExtension(const CString& path) const {
    // A path that already has a suffix is kept: with the default "txt", "report" becomes
    // "report.txt" and "report.csv" stays as it is.
    if (defaultExtension_.IsEmpty() || !QFileInfo(ToQString(path)).suffix().isEmpty()) return path;
    return path + L"." + defaultExtension_;
}

// The text after the last dot, so "a.tar.gz" gives "gz"; it is empty until a file has been chosen.
CString CFileDialog::GetFileExt() const { return FromQt(QFileInfo(ToQString(pathName_)).suffix()); }
