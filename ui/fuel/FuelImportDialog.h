#pragma once

#include "core/model/imports/FuelImport.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <expected>
#include <functional>
#include <string>

namespace moltrax {

// What an import would do, shown before anything is written: the fill-ups to add, the rows already in the log,
// the rows that cannot be read and why, and how dates were read when the file cannot tell. OK takes it.
class FuelImportDialog final : public QDialog {
    Q_OBJECT
public:
    // Reads the file again with the other order of day and month.
    using Reread = std::function<std::expected<FuelImportPreview, std::string>(DateOrder)>;

    FuelImportDialog(const QString &bikeName, const QString &fileTitle, FuelImportPreview preview, Reread reread,
                     QWidget *parent);

    const FuelImportPreview &preview() const { return shown; }

private slots:
    void optDateOrder_Click();

private:
    void showPreview();

    QString bikeName;
    QString fileTitle;
    FuelImportPreview shown;
    Reread reread;

    QLabel *lblSummary = nullptr;
    QTreeWidget *lstAdd = nullptr;
    QLabel *lblDuplicates = nullptr;
    QLabel *lblUnreadable = nullptr;
    QTreeWidget *lstUnreadable = nullptr;
    QLabel *lblDateNotice = nullptr;
    QRadioButton *optMonthFirst = nullptr;
    QRadioButton *optDayFirst = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
};

} // namespace moltrax
