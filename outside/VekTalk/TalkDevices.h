#pragma once
// The camera and the microphone of this side while a call runs: the camera's
// picture in the panel, the microphone's level as it changes. A machine
// without them (a headless one) simply has none to start.
#include <QPointer>
#include <QVideoWidget>
#include <functional>
#include <memory>

class QAudioSource;
class QCamera;
class QIODevice;
class QMediaCaptureSession;
class QWidget;

class TalkDevices {
public:
    TalkDevices();
    ~TalkDevices();
    TalkDevices(const TalkDevices&) = delete;
    TalkDevices& operator=(const TalkDevices&) = delete;

    // False when the machine has no camera.
    bool StartCamera(QWidget* area);
    // False when the machine has no microphone. `level` gets 0-100.
    bool StartMicrophone(std::function<void(int level)> level);
    void Stop();

private:
    void ReadLevel();

    std::unique_ptr<QCamera> camera_;
    std::unique_ptr<QMediaCaptureSession> session_;
    // Goes with the panel when the panel goes first.
    QPointer<QVideoWidget> video_;
    std::unique_ptr<QAudioSource> microphone_;
    QIODevice* samples_ = nullptr;
    std::function<void(int)> level_;
    int lastLevel_ = -1;
};
