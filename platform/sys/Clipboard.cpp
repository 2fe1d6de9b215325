/*
 * Wraps Qt's clipboard for wide text and images. Each call gets the board through Board, which
 * yields null unless the running application is a QGuiApplication, so setters then return false
 * and getters return empty values.
 */
#include "Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace sys {

namespace {

// The cast also fails for a plain QCoreApplication, not only when there is no application at all.
QClipboard* Board() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr; }

}  // namespace

bool Clipboard::SetText(std::wstring_view text) {
    QClipboard* board = Board();
    if (!board) return false;
    board->setText(QString::fromWCharArray(text.data(), static_cast<qsizetype>(text.size())));
    return true;
}

std::wstring Clipboard::Text() {
    QClipboard* board = Board();
    return board ? board->text().toStdWString() : std::wstring();
}

bool Clipboard::SetImage(const QImage& image) {
    QClipboard* board = Board();
    if (!board) return false;
    board->setImage(image);
    return true;
}

QImage Clipboard::Image() {
    QClipboard* board = Board();
    return board ? board->image() : QImage();
}

}  // namespace sys
