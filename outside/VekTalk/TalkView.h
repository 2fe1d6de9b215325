#pragma once
// What a call or remote assistance shows inside the panel it was handed: a
// title, the picture (the peer's screen, or this side's camera), a line of
// status, the peer's microphone level, and the buttons the moment needs:
// accept and refuse while the operator is asked, end while it runs. It fills
// the panel and goes with it.
#include <QImage>
#include <QPointer>
#include <QString>
#include <functional>

#include "WinDefs.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

class TalkView {
public:
    // Nothing shows when `panel` names no live window.
    explicit TalkView(HWND panel);
    ~TalkView();
    TalkView(const TalkView&) = delete;
    TalkView& operator=(const TalkView&) = delete;

    void SetTitle(const QString& title);
    void SetStatus(const QString& status);
    QString Status() const { return status_; }
    // Accept and refuse show until one is pressed or the question is taken back.
    void Ask(const QString& question, std::function<void()> accept, std::function<void()> refuse);
    // The end button with that label; pressing it runs `end`.
    void OfferEnd(const QString& label, std::function<void()> end);
    void HideButtons();
    void ShowPicture(const QImage& picture);
    void ShowText(const QString& text);
    // -1 hides the level.
    void SetPeerLevel(int level);
    // Where a camera's picture goes; null without a panel.
    QWidget* PictureArea() const;

private:
    void Place();

    QPointer<QWidget> root_;
    QLabel* title_ = nullptr;
    QLabel* picture_ = nullptr;
    QLabel* status_label_ = nullptr;
    QProgressBar* level_ = nullptr;
    QPushButton* accept_ = nullptr;
    QPushButton* refuse_ = nullptr;
    QPushButton* end_ = nullptr;
    QString status_;
    std::function<void()> onAccept_;
    std::function<void()> onRefuse_;
    std::function<void()> onEnd_;
};
