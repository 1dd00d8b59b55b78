#include "support/ScriptedPlatform.h"

#include "ui/platform/QtPlatform.h"

#include <gtest/gtest.h>

namespace moltrax::testing {

ScriptedPlatform::~ScriptedPlatform()
{
    EXPECT_TRUE(files.empty()) << files.size() << " file dialog answer(s) never used";
    EXPECT_TRUE(answers.empty()) << answers.size() << " Yes/No answer(s) never used";
    EXPECT_TRUE(inputs.empty()) << inputs.size() << " input answer(s) never used";
}

Answer ScriptedPlatform::message(const QString &text, MessageStyle style, const QString &title)
{
    messages.push_back({text, style, title.isEmpty() ? programTitle : title});
    if (style == MessageStyle::Ok)
        return Answer::Ok;
    if (answers.empty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return Answer::No;
    }
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
}

QString ScriptedPlatform::input(const QString &prompt, const QString &title)
{
    inputsShown.push_back({prompt, title});
    if (inputs.empty()) {
        ADD_FAILURE() << "unexpected input box: " << prompt.toStdString();
        return {};
    }
    const QString text = inputs.front();
    inputs.pop_front();
    return text;
}

QString ScriptedPlatform::runFileDialog(DialogKind kind, const FileDialog &dialog, QWidget *)
{
    dialogs.push_back({kind == DialogKind::Save, dialog.title, dialog.filter, dialog.initDir});
    if (files.empty()) {
        ADD_FAILURE() << "unexpected file dialog: " << dialog.title.toStdString();
        return {};
    }
    const QString path = files.front();
    files.pop_front();
    return path;
}

bool ScriptedPlatform::printWindow(QWidget *window, PageOrientation orientation)
{
    if (!printerWorks)
        return false;
    printed.push_back({window->objectName(), orientation, window->grab().toImage()});
    return true;
}

WebView *ScriptedPlatform::createWebView(QWidget *parent)
{
    if (programWebView)
        return makeEngineWebView(parent);
    return new RecordingWebView(parent);
}

const ShownMessage &ScriptedPlatform::lastMessage() const
{
    static const ShownMessage none{QStringLiteral("<no message>"), MessageStyle::Ok, QString()};
    return messages.empty() ? none : messages.back();
}

QStringList ScriptedPlatform::messageTexts() const
{
    QStringList texts;
    for (const ShownMessage &m : messages)
        texts << m.text;
    return texts;
}

} // namespace moltrax::testing
