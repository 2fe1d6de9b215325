#pragma once
// Counts how often a widget is hidden and shown.
#include <QEvent>
#include <QObject>
#include <QWidget>

class VisibilityCounter : public QObject {
public:
    explicit VisibilityCounter(QWidget* widget) { widget->installEventFilter(this); }
    int hidden = 0;
    int shown = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide) ++hidden;
        if (event->type() == QEvent::Show) ++shown;
        return false;
    }
};
