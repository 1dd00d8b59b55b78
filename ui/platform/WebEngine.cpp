#include "ui/platform/WebEngine.h"

#include "ui/platform/WebEnginePlugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QOpenGLContext>
#include <QPluginLoader>

#include <cstdio>
#include <unistd.h>

// Exported by Qt GUI for its own modules; the web engine shares its OpenGL resources through this context.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace moltrax {

namespace {

// The web engine refuses to start as root unless its sandbox is off, and then ends the whole process. The only
// page it shows is our fixed help page, so running it unsandboxed there is acceptable; say so once.
void allowWebEngineAsRoot()
{
    if (geteuid() != 0)
        return;
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--no-sandbox")) {
        flags += flags.isEmpty() ? "--no-sandbox" : " --no-sandbox";
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    }
    std::fputs("moltrax: running as root, so the web view runs without its sandbox\n", stderr);
}

// Qt WebEngine needs a global share context; made by hand here because the engine is loaded after the
// application object, too late for Qt to make it. Without one the engine crashes, so no context, no engine.
bool makeShareContext()
{
    static QOpenGLContext *context = nullptr;
    if (context)
        return true;
    auto *made = new QOpenGLContext;
    if (!made->create()) {
        delete made;
        return false;
    }
    context = made;
    qt_gl_set_global_share_context(context);
    return true;
}

WebEnginePlugin *load(const QString &pluginFile)
{
    if (!QFileInfo::exists(pluginFile)) {
        std::fprintf(stderr, "moltrax: %s is missing, so no web page can be shown\n", qPrintable(pluginFile));
        return nullptr;
    }
    if (!makeShareContext()) {
        std::fputs("moltrax: no OpenGL context could be made, so no web page can be shown\n", stderr);
        return nullptr;
    }
    allowWebEngineAsRoot();
    QPluginLoader loader(pluginFile);
    auto *plugin = qobject_cast<WebEnginePlugin *>(loader.instance());
    if (!plugin)
        std::fprintf(stderr, "moltrax: the web engine part could not be loaded: %s\n",
                     qPrintable(loader.errorString()));
    return plugin;
}

} // namespace

WebEnginePlugin *webEngineFrom(const QString &pluginFile)
{
    static WebEnginePlugin *const plugin = load(pluginFile);
    return plugin;
}

WebEnginePlugin *webEngine()
{
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QString name = QStringLiteral("moltrax_webengine.so");
    // Beside the program in the build folder; in lib/moltrax once installed.
    QString file = programFolder.filePath(name);
    if (!QFileInfo::exists(file))
        file = programFolder.filePath(QStringLiteral("../lib/moltrax/") + name);
    return webEngineFrom(QDir::cleanPath(file));
}

} // namespace moltrax
