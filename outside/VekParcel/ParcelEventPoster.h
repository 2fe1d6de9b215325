#pragma once
// Carries a transfer's events from its thread to the thread that made the
// poster, where they are delivered in order. Events of an earlier generation
// (a transfer since stopped) are dropped on arrival.
#include <functional>
#include <memory>

#include "ComInterfaces.h"

class QObject;

class ParcelEventPoster {
public:
    using Deliver = std::function<void(DISPID event, LONGLONG value)>;

    explicit ParcelEventPoster(Deliver deliver);
    ~ParcelEventPoster();
    ParcelEventPoster(const ParcelEventPoster&) = delete;
    ParcelEventPoster& operator=(const ParcelEventPoster&) = delete;

    // From any thread.
    void Post(unsigned generation, DISPID event, LONGLONG value);
    // On the poster's thread: what is posted from now on belongs to a new generation.
    unsigned NewGeneration();

private:
    struct Shared {
        Deliver deliver;
        unsigned generation = 0;
        bool alive = true;
    };
    std::shared_ptr<Shared> shared_;
    std::unique_ptr<QObject> anchor_;
};
