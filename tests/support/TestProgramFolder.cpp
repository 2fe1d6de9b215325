#include "TestProgramFolder.h"

#include <cstdlib>
#include <stdexcept>

QTemporaryDir* TestProgramFolder::current_ = nullptr;

std::filesystem::path TestProgramFolder::Path() {
    if (!current_) throw std::logic_error("no test program folder outside a test");
    return std::filesystem::path(current_->path().toStdString());
}

void TestProgramFolder::Begin() {
    End();
    current_ = new QTemporaryDir();
    setenv("VEK_HOME", current_->path().toLocal8Bit().constData(), 1);
}

void TestProgramFolder::End() {
    delete current_;
    current_ = nullptr;
    unsetenv("VEK_HOME");
}
