#include "VisitorScreen.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 400;
constexpr int kStep = 16;

}  // namespace

// A desktop-blue screen with a window on it and a bar that moves on.
std::string VisitorScreen::Next() {
    QImage screen(kWidth, kHeight, QImage::Format_RGB32);
    screen.fill(QColor(0x2d, 0x5f, 0x9a));
    QPainter painter(&screen);
    painter.fillRect(80, 60, 480, 280, QColor(0xf2, 0xf2, 0xf2));
    painter.fillRect(80, 60, 480, 24, QColor(0x3a, 0x7b, 0xd5));
    painter.fillRect(80 + (taken_ * kStep) % 440, 300, 40, 16, QColor(0xe0, 0x6c, 0x1f));
    painter.end();
    ++taken_;
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    screen.save(&buffer, "JPG", 70);
    return jpeg.toStdString();
}
