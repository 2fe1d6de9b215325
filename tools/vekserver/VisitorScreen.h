#pragma once
// The screen a played visitor shares: a drawn picture that changes with each
// one taken, as JPEG.
#include <string>

class VisitorScreen {
public:
    std::string Next();

private:
    int taken_ = 0;
};
