#pragma once
// The operator 1001 logged on to the local server, whose pages the client
// ini names, with the page bridge registered: where the tests in which the
// server's pages call a main window begin.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BridgePage.h"
#include "CWnd.h"
#include "TestOperator.h"

class CIntegratedDlg;

class LoggedOnPagesTest : public testing::Test {
protected:
    static constexpr int kOwnId = 1001;

    void SetUp() override;
    void TearDown() override;
    // Writes the client ini's [Web] templates of the server's pages.
    virtual void NamePages() = 0;
    // The frames with `code` the server got from the operator until `count`
    // of them came; what came when fewer did in time.
    std::vector<std::string> SentFrames(std::int16_t code, std::size_t count);
    // The conversation area of a tabbed main window.
    static CIntegratedDlg* AreaOf(CWnd& window);
    // A main window of that form on the operator's link, as the host makes
    // it; null when it could not be created.
    template <class Form>
    Form* CreateForm() {
        auto* form = new Form(nullptr, &link_.Link());
        form->SetMainpWnd(&host_);
        return form->Create(Form::IDD) ? form : nullptr;
    }

    CWnd host_;
    BridgePage page_;
    TestOperator link_{kOwnId};

private:
    std::vector<std::string> sent_;
};
