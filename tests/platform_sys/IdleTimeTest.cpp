/*
 * Checks the idle-time tracker on the offscreen platform, where it measures input seen by the
 * application instead of using the screen saver extension. An override fixes the answer until it
 * is reset with nullopt. Otherwise the idle time counts from the last noted input, which
 * NoteInputAt can place in the past. Once Install has run, key presses and mouse moves sent to a
 * widget reset it, while other events leave it alone.
 */
#include "IdleTime.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

using sys::IdleTime;
using namespace std::chrono_literals;

namespace {

TEST(IdleTime, OffscreenUsesTheApplicationsInput) { EXPECT_FALSE(IdleTime::UsesScreenSaverExtension()); }

TEST(IdleTime, OverrideAnswers) {
    IdleTime::SetOverride(6min);
    EXPECT_EQ(IdleTime::Idle(), 6min);
    EXPECT_EQ(IdleTime::IdleSeconds(), 360);
    // With the override cleared, the measured time applies again; EXPECT_GE allows for the time
    // that passes between calls.
    IdleTime::SetOverride(std::nullopt);
    IdleTime::NoteInputAt(std::chrono::steady_clock::now() - 10min);
    EXPECT_GE(IdleTime::Idle(), 10min);
}

TEST(IdleTime, InputResetsTheIdleTime) {
    // Install runs before any event is sent; the resets checked below are expected only with it in
    // place.
    IdleTime::Install();
    QWidget widget;
    const auto longAgo = std::chrono::steady_clock::now() - 10min;

    IdleTime::NoteInputAt(longAgo);
    EXPECT_GE(IdleTime::Idle(), 10min);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QCoreApplication::sendEvent(&widget, &key);
    EXPECT_LT(IdleTime::Idle(), 10min);

    IdleTime::NoteInputAt(longAgo);
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &move);
    EXPECT_LT(IdleTime::Idle(), 10min);

    IdleTime::NoteInputAt(longAgo);
    QEvent other(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&widget, &other);  // not input
    EXPECT_GE(IdleTime::Idle(), 10min);

    // NoteInput with no argument stamps the current time.
    IdleTime::NoteInput();
    EXPECT_LT(IdleTime::Idle(), 10min);
}

}  // namespace
