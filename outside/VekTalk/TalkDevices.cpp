#include "TalkDevices.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVBoxLayout>
#include <QVideoWidget>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

TalkDevices::TalkDevices() = default;

TalkDevices::~TalkDevices() { Stop(); }

bool TalkDevices::StartCamera(QWidget* area) {
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull() || !area) return false;
    camera_ = std::make_unique<QCamera>(device);
    session_ = std::make_unique<QMediaCaptureSession>();
    video_ = new QVideoWidget(area);
    auto* layout = area->layout() ? area->layout() : new QVBoxLayout(area);
    layout->addWidget(video_);
    session_->setCamera(camera_.get());
    session_->setVideoOutput(video_);
    camera_->start();
    return true;
}

bool TalkDevices::StartMicrophone(std::function<void(int level)> level) {
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) return false;
    QAudioFormat format;
    format.setSampleRate(8000);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    microphone_ = std::make_unique<QAudioSource>(device, format);
    level_ = std::move(level);
    samples_ = microphone_->start();
    if (!samples_) return false;
    QObject::connect(samples_, &QIODevice::readyRead, samples_, [this] { ReadLevel(); });
    return true;
}

void TalkDevices::Stop() {
    if (microphone_) microphone_->stop();
    microphone_.reset();
    samples_ = nullptr;
    if (camera_) camera_->stop();
    session_.reset();
    camera_.reset();
    delete video_;
    video_ = nullptr;
}

// The loudest sample of what arrived, in percent; told only when it changed.
void TalkDevices::ReadLevel() {
    const QByteArray bytes = samples_->readAll();
    int peak = 0;
    for (qsizetype at = 0; at + 1 < bytes.size(); at += 2) {
        const auto sample = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[at]) |
                                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
        peak = std::max(peak, std::abs(int{sample}));
    }
    const int level = peak * 100 / 32768;
    if (level == lastLevel_) return;
    lastLevel_ = level;
    level_(level);
}
