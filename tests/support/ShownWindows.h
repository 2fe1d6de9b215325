#pragma once
// The top-level windows of one kind that show now, as the operator sees them.
#include <QApplication>
#include <QWidget>
#include <vector>

#include "MessageLoop.h"

template <typename T>
std::vector<T*> ShownWindows() {
    std::vector<T*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = dynamic_cast<T*>(MessageLoop::WindowOf(widget));
        if (window && widget->isVisible()) found.push_back(window);
    }
    return found;
}
