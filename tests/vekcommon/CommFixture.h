#pragma once
// Each test registers vekcommon in its program folder and creates Comm; the
// test's callbacks are unadvised again at the end, since the object outlives
// the test when the suite runs in one process.
#include "FakeCallBack.h"
#include "VekCommonModule.h"

#include <gtest/gtest.h>

class CommFixture : public testing::Test {
protected:
    void SetUp() override {
        RegisterVekCommon();
        comm_ = CreateComm();
        ASSERT_NE(comm_, nullptr);
    }
    void TearDown() override {
        if (!comm_) return;
        comm_->Unadvise(1);
        comm_->Release();
    }

    void Advise(FakeCallBack& callBack) {
        LONG cookie = 0;
        ASSERT_EQ(comm_->Advise(&callBack, &cookie), S_OK);
        ASSERT_EQ(cookie, 1);
    }

    IComm* comm_ = nullptr;
};
