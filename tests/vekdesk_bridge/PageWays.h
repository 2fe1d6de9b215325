#pragma once
// The ways a page goes on to another address by itself.
#include <QString>
#include <vector>

class PageWays {
public:
    struct Way {
        const char* name;
        // Runs in the page, with the address in `next`; empty for a way the
        // caller takes itself.
        QString script;
    };

    // By a link it clicks, and by its location.
    static std::vector<Way> OwnWays();
    // The script that takes the page to `next` by `way`.
    static QString Going(const Way& way, const QString& next);
};
