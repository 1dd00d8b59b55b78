// The only code of the program that links Qt WebEngine.
#include "ui/platform/WebEnginePlugin.h"

#include <QObject>
#include <QUrl>
#include <QWebEngineView>

namespace moltrax {

class EnginePlugin final : public QObject, public WebEnginePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID MoltraxWebEnginePlugin_iid)
    Q_INTERFACES(moltrax::WebEnginePlugin)

public:
    QWidget *createView(QWidget *parent) override { return new QWebEngineView(parent); }

    void navigate(QWidget *view, const QUrl &url) override
    {
        if (auto *engine = qobject_cast<QWebEngineView *>(view))
            engine->load(url);
    }

    void onLoaded(QWidget *view, const std::function<void()> &loaded) override
    {
        if (auto *engine = qobject_cast<QWebEngineView *>(view))
            QObject::connect(engine, &QWebEngineView::loadFinished, engine, [loaded](bool) { loaded(); });
    }
};

} // namespace moltrax

#include "EnginePlugin.moc"
