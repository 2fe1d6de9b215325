#include "TalkView.h"

#include <QEvent>
#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "CWnd.h"

namespace {

// Keeps the view the size of the panel it sits in.
class FollowParent : public QObject {
public:
    FollowParent(QWidget* view) : QObject(view), view_(view) { view->parentWidget()->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) view_->setGeometry(static_cast<QWidget*>(watched)->rect());
        return false;
    }

private:
    QWidget* view_;
};

QPushButton* Button(const QString& text, QWidget* parent, const std::function<void()>& run) {
    auto* button = new QPushButton(text, parent);
    QObject::connect(button, &QPushButton::clicked, parent, run);
    button->hide();
    return button;
}

}  // namespace

TalkView::TalkView(HWND panel) {
    CWnd* window = CWnd::FromHandle(panel);
    QWidget* host = window ? window->GetWidget() : nullptr;
    if (!host) return;
    root_ = new QWidget(host);
    root_->setObjectName("VekTalkView");
    root_->setAutoFillBackground(true);
    new FollowParent(root_);
    title_ = new QLabel(root_);
    picture_ = new QLabel(root_);
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setMinimumHeight(120);
    picture_->setStyleSheet("background: #20252b; color: #e8e8e8;");
    picture_->setWordWrap(true);
    status_label_ = new QLabel(root_);
    status_label_->setWordWrap(true);
    level_ = new QProgressBar(root_);
    level_->setRange(0, 100);
    level_->setFormat(QString::fromUtf8("对方音量 %p%"));
    level_->hide();
    accept_ = Button(QString::fromUtf8("接受"), root_, [this] { if (onAccept_) onAccept_(); });
    refuse_ = Button(QString::fromUtf8("拒绝"), root_, [this] { if (onRefuse_) onRefuse_(); });
    end_ = Button(QString(), root_, [this] { if (onEnd_) onEnd_(); });
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {accept_, refuse_, end_}) buttons->addWidget(button);
    auto* column = new QVBoxLayout(root_);
    column->addWidget(title_);
    column->addWidget(picture_, 1);
    column->addWidget(level_);
    column->addWidget(status_label_);
    column->addLayout(buttons);
    Place();
    root_->show();
}

TalkView::~TalkView() { delete root_; }

void TalkView::Place() {
    if (root_) root_->setGeometry(root_->parentWidget()->rect());
}

void TalkView::SetTitle(const QString& title) {
    if (root_) title_->setText(title);
}

void TalkView::SetStatus(const QString& status) {
    status_ = status;
    if (root_) status_label_->setText(status);
}

void TalkView::Ask(const QString& question, std::function<void()> accept, std::function<void()> refuse) {
    SetStatus(question);
    onAccept_ = std::move(accept);
    onRefuse_ = std::move(refuse);
    if (!root_) return;
    end_->hide();
    accept_->show();
    refuse_->show();
}

void TalkView::OfferEnd(const QString& label, std::function<void()> end) {
    onEnd_ = std::move(end);
    onAccept_ = nullptr;
    onRefuse_ = nullptr;
    if (!root_) return;
    accept_->hide();
    refuse_->hide();
    end_->setText(label);
    end_->show();
}

void TalkView::HideButtons() {
    onAccept_ = onRefuse_ = onEnd_ = nullptr;
    if (!root_) return;
    for (QPushButton* button : {accept_, refuse_, end_}) button->hide();
}

void TalkView::ShowPicture(const QImage& picture) {
    if (!root_) return;
    picture_->setPixmap(QPixmap::fromImage(picture.scaled(picture_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TalkView::ShowText(const QString& text) {
    if (!root_) return;
    picture_->setPixmap(QPixmap());
    picture_->setText(text);
}

void TalkView::SetPeerLevel(int level) {
    if (!root_) return;
    level_->setVisible(level >= 0);
    level_->setValue(std::max(level, 0));
}

QWidget* TalkView::PictureArea() const { return root_ ? picture_ : nullptr; }
