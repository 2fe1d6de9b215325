/*
 * Queues each posted event onto anchor_'s thread. The lambda keeps Shared alive and delivers only
 * if the poster still exists and the generation still matches.
 */
#include "ParcelEventPoster.h"

#include <QMetaObject>
#include <QObject>

ParcelEventPoster::ParcelEventPoster(Deliver deliver)
    : shared_(std::make_shared<Shared>(Shared{std::move(deliver)})), anchor_(std::make_unique<QObject>()) {}

// Events still queued after destruction find alive false and do nothing.
ParcelEventPoster::~ParcelEventPoster() { shared_->alive = false; }

void ParcelEventPoster::Post(unsigned generation, DISPID event, LONGLONG value) {
    QMetaObject::invokeMethod(
        anchor_.get(),
        [shared = shared_, generation, event, value] {
            if (shared->alive && shared->generation == generation) shared->deliver(event, value);
        },
        Qt::QueuedConnection);
}

unsigned ParcelEventPoster::NewGeneration() { return ++shared_->generation; }
