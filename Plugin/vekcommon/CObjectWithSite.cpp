/*
 * Holds one counted site pointer. SetSite adds a reference to the new site before releasing the
 * old one, so setting the same site again never frees it.
 */
#include "CObjectWithSite.h"

CObjectWithSite::~CObjectWithSite() { SetSite(nullptr); }

HRESULT CObjectWithSite::SetSite(IUnknown* site) {
    if (site) site->AddRef();
    if (site_) site_->Release();
    site_ = site;
    return S_OK;
}

HRESULT CObjectWithSite::GetSite(REFIID iid, void** site) {
    if (!site) return E_POINTER;
    *site = nullptr;
    if (!site_) return E_FAIL;
    return site_->QueryInterface(iid, site);
}
