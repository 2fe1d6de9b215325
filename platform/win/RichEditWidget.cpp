/*
 * Routes drags of local files over a rich edit to its owner window and leaves every other drag to
 * QTextEdit. Enter and move events share TakeFileDrag, which accepts or refuses the drag by the
 * ENM_DROPFILES bit of the owner's event mask. A file drop becomes WM_DROPFILES carrying the
 * handle of a DroppedFiles built from the paths.
 */
#include "RichEditWidget.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "CRichEditCtrl.h"
#include "DroppedFiles.h"
#include "MessageLoop.h"

namespace {

// Only local-file URLs count, so a drag carrying only web links is handled as text.
std::vector<std::wstring> LocalPaths(const QMimeData* data) {
    std::vector<std::wstring> paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdWString());
    return paths;
}

bool CarriesFiles(const QDropEvent* event) { return !LocalPaths(event->mimeData()).empty(); }

}  // namespace

RichEditWidget::RichEditWidget(QWidget* parent) : WndScrollWidget<QTextEdit>(parent) {}

bool RichEditWidget::WantsFiles() const {
    const auto* window = dynamic_cast<CRichEditCtrl*>(MessageLoop::OwnerOf(this));
    return window && (window->GetEventMask() & ENM_DROPFILES);
}

bool RichEditWidget::TakeFileDrag(QDragMoveEvent* event) const {
    if (!CarriesFiles(event)) return false;
    if (WantsFiles())
        event->acceptProposedAction();
    else
        event->ignore();
    return true;
}

void RichEditWidget::dragEnterEvent(QDragEnterEvent* event) {
    if (!TakeFileDrag(event)) QTextEdit::dragEnterEvent(event);
}

void RichEditWidget::dragMoveEvent(QDragMoveEvent* event) {
    if (!TakeFileDrag(event)) QTextEdit::dragMoveEvent(event);
}

void RichEditWidget::dropEvent(QDropEvent* event) {
    if (!CarriesFiles(event)) {
        QTextEdit::dropEvent(event);
        return;
    }
    if (!WantsFiles()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    DroppedFiles files(LocalPaths(event->mimeData()));
    // The handle lives only as long as `files`, which ends when dropEvent returns.
    MessageLoop::OwnerOf(this)->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(files.Handle()), 0);
}
