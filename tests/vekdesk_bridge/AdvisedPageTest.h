#pragma once
// A browser pane showing the local server's pages with Comm exposed to them,
// and a recording callback advised to Comm in place of a main window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BridgePage.h"
#include "FakeCallBack.h"
#include "VekCommonModule.h"

class AdvisedPageTest : public testing::Test {
protected:
    void SetUp() override {
        RegisterVekCommon();
        comm_ = CreateComm();
        ASSERT_NE(comm_, nullptr);
        LONG cookie = 0;
        ASSERT_EQ(comm_->Advise(&callBack_, &cookie), S_OK);
        ASSERT_TRUE(page_.Start());
    }
    void TearDown() override {
        if (!comm_) return;
        comm_->Unadvise(1);
        comm_->Release();
    }

    const std::vector<std::wstring>& Calls() const { return callBack_.calls(); }

    IComm* comm_ = nullptr;
    FakeCallBack callBack_;
    BridgePage page_;
};
