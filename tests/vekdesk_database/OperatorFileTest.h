#pragma once
// The operator's file as the logon opens it; a box is answered OK.
#include <gtest/gtest.h>

#include "common/CMsgDlg.h"
#include "common/CUserDatabase.h"

class OperatorFileTest : public testing::Test {
protected:
    void SetUp() override { CMsgDlg::AnswerEvery(IDOK); }
    void TearDown() override {
        CUserDatabase::Release();
        CMsgDlg::AnswerEvery(std::nullopt);
        CMsgDlg::TakeAnsweredBoxes();
    }
    static CUserDatabase& db() { return *CUserDatabase::Instance(); }
};
