#pragma once
// The widget of a rich edit. Files dropped on it become WM_DROPFILES to its
// window when its event mask lets drops through, and are refused otherwise;
// other drops (text) are Qt's.
#include <QTextEdit>

#include "WndWidget.h"

class RichEditWidget : public WndScrollWidget<QTextEdit> {
public:
    explicit RichEditWidget(QWidget* parent);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool WantsFiles() const;
    // True when the drag carries files, which the window then takes or refuses.
    bool TakeFileDrag(QDragMoveEvent* event) const;
};
