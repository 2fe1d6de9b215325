#pragma once
// The moving guide of a divider: lines in inverting ink on an overlay that
// covers the divider's window while the mouse drags. Drawing a line a second
// time at the same place erases it, as with an XOR pen.
#include <QLine>
#include <QWidget>
#include <vector>

class DragGuide : public QWidget {
    Q_OBJECT

public:
    // Covers `window` (a top-level widget) until the guide is deleted.
    explicit DragGuide(QWidget* window);

    // A line in screen coordinates.
    void Toggle(const QLine& screenLine);
    const std::vector<QLine>& Lines() const { return lines_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<QLine> lines_;
};
