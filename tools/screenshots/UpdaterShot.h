#pragma once
// The updater as the operator runs it while a new version downloads: the
// local update site offers one large file and stops halfway through it.
class ShotCamera;
class VekServerProcess;

class UpdaterShot {
public:
    UpdaterShot(ShotCamera& camera, VekServerProcess& server) : camera_(camera), server_(server) {}

    // Stops the server once the picture is taken: the download then fails
    // and the updater's worker ends.
    void Take();

private:
    bool OfferNewVersion();

    ShotCamera& camera_;
    VekServerProcess& server_;
};
