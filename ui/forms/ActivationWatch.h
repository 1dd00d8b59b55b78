#pragma once

#include <QObject>

class QWidget;

namespace moltrax {

// Tells a window when it becomes the program's active window in the sense its Activate handler needs: when it is
// shown or shown again, and when the user comes to it from another window of the program. Coming back from
// another program, or from one of the window's own dialogs and message boxes, is no activation, although Qt
// reports a window activation for each of them.
class ActivationWatch final : public QObject {
    Q_OBJECT
public:
    explicit ActivationWatch(QWidget *window);

signals:
    // Sent while Qt delivers the activation; a handler that opens a dialog should be connected queued.
    void activated();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *window;
    bool shown = false; // shown by the program since its last activation
};

} // namespace moltrax
