/*
 * Each constructor allocates through the BSTR functions and the destructor frees the result, so a
 * failed allocation simply leaves m_str null.
 */
#include "CComBSTR.h"

CComBSTR::CComBSTR(LPCOLESTR text) : m_str(SysAllocString(text)) {}

CComBSTR::CComBSTR(UINT length, LPCOLESTR text) : m_str(SysAllocStringLen(text, length)) {}

CComBSTR::~CComBSTR() { SysFreeString(m_str); }

UINT CComBSTR::Length() const { return SysStringLen(m_str); }
