#pragma once
// The widget behind DragGuide: an overlay over a top-level window that draws
// lines in inverting ink.
#include <QLine>
#include <QWidget>
#include <vector>

class DragGuideOverlay : public QWidget {
    Q_OBJECT

public:
    // Covers `window` (a top-level widget) until the guide is deleted.
    explicit DragGuideOverlay(QWidget* window);

    // A line in screen coordinates.
    void Toggle(const QLine& screenLine);
    const std::vector<QLine>& Lines() const { return lines_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<QLine> lines_;
};
