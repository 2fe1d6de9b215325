#pragma once
// Keeps the site that the container hands an object, with a reference, and
// hands it back. The object that derives from it answers for IUnknown.
#include "ComInterfaces.h"

class CObjectWithSite : public IObjectWithSite {
public:
    HRESULT SetSite(IUnknown* site) override;
    // E_FAIL while there is no site.
    HRESULT GetSite(REFIID iid, void** site) override;

protected:
    CObjectWithSite() = default;
    ~CObjectWithSite();
    CObjectWithSite(const CObjectWithSite&) = delete;
    CObjectWithSite& operator=(const CObjectWithSite&) = delete;

private:
    IUnknown* site_ = nullptr;
};
