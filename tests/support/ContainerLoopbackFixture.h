#pragma once
// A conversation container whose owner's link is an operator logged on to the
// local server, with the visitor-card requests the server saw.
#include <cstring>

#include "CMsgProc.h"
#include "ContainerFixture.h"
#include "TestOperator.h"
#include "VekServerProcess.h"
#include "VisitorCardRequests.h"

// A base of its own, so the link is made before the container and goes after it.
struct OperatorOnServer {
    VekServerProcess server;
    TestOperator link{1001};
};

template <class Owner>
class ContainerLoopbackFixture : protected OperatorOnServer, public ContainerFixture<Owner> {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        ASSERT_TRUE(link.LogOn(server.TcpPort()));
        CMsgProc::Instance()->SetDataObject(&link.Link());
        ContainerFixture<Owner>::SetUp();
        std::strcpy(this->visitor.visitorId, "0123456789abcdef0123456789abcdef");
    }
    void TearDown() override { CMsgProc::Release(); }

    VisitorCardRequests cards{server, link};
};
