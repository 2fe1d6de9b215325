/*
 * Sends Chinese text and a small solid red image through the system clipboard and reads them back,
 * checking the image's size and one pixel.
 */
#include "Clipboard.h"

#include <gtest/gtest.h>

using sys::Clipboard;

namespace {

TEST(Clipboard, Text) {
    ASSERT_TRUE(Clipboard::SetText(L"呼叫请求来自 Vek"));
    EXPECT_EQ(Clipboard::Text(), L"呼叫请求来自 Vek");
}

TEST(Clipboard, Image) {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 0));
    ASSERT_TRUE(Clipboard::SetImage(image));
    QImage back = Clipboard::Image();
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), QSize(4, 3));
    EXPECT_EQ(QColor(back.pixel(2, 1)), QColor(255, 0, 0));
}

}  // namespace
