#pragma once
#include <gtest/gtest.h>

// The skin pictures in the test's program folder, and reading them back.
#include <QImage>
#include <QString>
#include <filesystem>

#include "SkinTestDialog.h"
#include "TestProgramFolder.h"
#include "WindowProbe.h"

inline void CopySkinToProgramFolder() {
    const auto skin = std::filesystem::path(VEK_SOURCE_DIR_FOR_TESTS) / "Skin";
    std::filesystem::copy(skin, TestProgramFolder::Path() / "Skin", std::filesystem::copy_options::recursive);
}

inline QImage SkinImage(const char* fileName) {
    const auto file = std::filesystem::path(VEK_SOURCE_DIR_FOR_TESTS) / "Skin" / "Default" / fileName;
    return QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32);
}

// The dialog of skinned controls, shown, over a program folder with the skin.
class SkinTest : public testing::Test {
protected:
    void SetUp() override {
        CopySkinToProgramFolder();
        ASSERT_TRUE(dialog.Create(SkinTestDialog::IDD));
        dialog.ShowWindow(SW_SHOW);
        WindowProbe::ProcessEvents();
    }
    void TearDown() override { dialog.DestroyWindow(); }
    QImage Shown() { return dialog.GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    SkinTestDialog dialog;
};
