#pragma once
// The program folder of a tour: fresh, so no earlier operator's settings or
// records show, with the run-time files of the folder the programs were
// built into and a client ini whose addresses name the tour's server.
#include <QTemporaryDir>
#include <cstdint>
#include <string>

class TourFolder {
public:
    struct Ports {
        std::uint16_t http = 0;
        std::uint16_t file = 0;
        std::uint16_t talk = 0;
    };

    // Fills the folder and makes it the program folder (VEK_HOME) and the working folder of this
    // process and of the programs it starts. False with a line on stderr
    // when something could not be put there.
    bool Prepare(const Ports& ports);
    std::string Path() const { return folder_.path().toStdString(); }

private:
    bool LinkRunTimeFiles(const QString& from);
    bool WriteClientIni(const QString& from, const Ports& ports);

    QTemporaryDir folder_;
};
