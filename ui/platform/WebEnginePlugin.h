#pragma once

#include <QtPlugin>

#include <functional>

class QUrl;
class QWidget;

namespace moltrax {

// What the web engine part offers. It lives in a library of its own that alone links Qt WebEngine, loaded only
// when the first web view is made, so the web engine never slows the program's start.
class WebEnginePlugin {
public:
    virtual ~WebEnginePlugin() = default;
    // A browser view, child of `parent`.
    virtual QWidget *createView(QWidget *parent) = 0;
    // Sends a view made by createView to the address.
    virtual void navigate(QWidget *view, const QUrl &url) = 0;
    // Calls `loaded` each time the view has loaded a page, or failed to.
    virtual void onLoaded(QWidget *view, const std::function<void()> &loaded) = 0;
};

} // namespace moltrax

#define MoltraxWebEnginePlugin_iid "org.moltrax.WebEnginePlugin/2"
Q_DECLARE_INTERFACE(moltrax::WebEnginePlugin, MoltraxWebEnginePlugin_iid)
