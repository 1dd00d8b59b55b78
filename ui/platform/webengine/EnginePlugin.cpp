// The only code of the program that links Qt WebEngine.
#include "ui/platform/WebEnginePlugin.h"

#include <QObject>
#include <QUrl>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace moltrax {

namespace {

// The engine's own error page blames the rider's connection for any address that fails; ours names the address
// and the reason, in the program's colours, and offers to try again.
QString failurePage(const QUrl &address, const QString &reason)
{
    const QString shown = address.toDisplayString().toHtmlEscaped();
    const QString link = QString::fromUtf8(address.toEncoded()).toHtmlEscaped();
    return QStringLiteral(
               "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Page not loaded</title><style>"
               "body{background:#000;color:#fff;font-family:'DejaVu Sans',sans-serif;font-size:14px;margin:24px}"
               "h1{color:#ff8000;font-size:20px}code{color:#ffd0a0;word-break:break-all}"
               "a{display:inline-block;margin-top:12px;padding:6px 14px;background:#ff8000;color:#000;"
               "text-decoration:none;border:2px outset #ffaa5a}</style></head><body>"
               "<h1>This page could not be loaded</h1><p>Moltrax could not load <code>%1</code>.</p>"
               "<p>Reason: %2</p><p>The address is the <code>chat/address</code> setting in "
               "<code>~/.config/Moltrax/moltrax.conf</code>; without it Moltrax shows its own help.</p>"
               "<a id=\"tryAgain\" href=\"%3\">Try again</a></body></html>")
        .arg(shown, reason.toHtmlEscaped(), link);
}

// A navigation that a newer one replaced is no failure the rider needs to hear of.
constexpr int abortedByNewerNavigation = -3;

} // namespace

class EnginePlugin final : public QObject, public WebEnginePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID MoltraxWebEnginePlugin_iid)
    Q_INTERFACES(moltrax::WebEnginePlugin)

public:
    QWidget *createView(QWidget *parent) override
    {
        auto *view = new QWebEngineView(parent);
        QWebEnginePage *page = view->page();
        page->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        QObject::connect(page, &QWebEnginePage::loadingChanged, view, [page](const QWebEngineLoadingInfo &info) {
            if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus || info.isErrorPage() ||
                info.errorCode() == abortedByNewerNavigation)
                return;
            page->setHtml(failurePage(info.url(), info.errorString()), info.url());
        });
        return view;
    }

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
