#pragma once
// An automation object as seen by page scripts through Qt WebChannel: call()
// invokes one of its methods by name. A page function passed as an argument
// ({"scriptFunction": id}, where the page keeps its functions by id) reaches
// the object as an IDispatch whose default member asks the page, by signal,
// to run that function.
#include <QObject>
#include <QVariantList>

#include "WinDefs.h"

struct IDispatch;

class DispatchChannelObject : public QObject {
    Q_OBJECT
public:
    // Holds a reference to `object` until it goes. `parent` is the view whose
    // pages call it.
    DispatchChannelObject(IDispatch* object, QObject* parent);
    ~DispatchChannelObject() override;
    DispatchChannelObject(const DispatchChannelObject&) = delete;
    DispatchChannelObject& operator=(const DispatchChannelObject&) = delete;

    // The HRESULT of the method `name` called with `arguments`: whole numbers
    // of 32 bits, texts, booleans, null and page functions. Any other value
    // gives DISP_E_TYPEMISMATCH and calls nothing.
    Q_INVOKABLE int call(const QString& name, const QVariantList& arguments);

signals:
    // Asks the page to run its function `id` with `arguments`.
    void scriptFunctionCalled(int id, const QVariantList& arguments);
    // The page may forget its function `id`: nothing here refers to it any more.
    void scriptFunctionReleased(int id);

private:
    // The browser control of the view whose page calls.
    HWND CallingBrowser() const;

    IDispatch* object_;
};
