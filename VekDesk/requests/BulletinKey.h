#pragma once
// Finds the key (Bid) of a bulletin in the operator's local database, so that
// a notification opens the bulletin it announced and no other.
#include <string>

class BulletinKey {
public:
    // A bulletin the server kept: its sender, time and content do not change.
    static int OfStored(int senderId, const std::wstring& time, const std::wstring& content);
    // A bulletin published just now: the newest row from that sender with that
    // content. Its time is when it was stored, which need not be now.
    static int OfNewest(int senderId, const std::wstring& content);
    // Whether the row is still there; the operator may have deleted it.
    static bool Exists(int bulletinId);

private:
    // The Bid of the first row of the prepared query; 0 when none or it failed.
    static int FirstBid();
};
