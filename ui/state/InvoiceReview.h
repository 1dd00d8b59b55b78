#pragma once

#include "core/model/costs/ServiceCosts.h"
#include "core/model/service/ServiceFile.h"
#include "ui/platform/Platform.h"

#include <QString>

#include <optional>
#include <vector>

namespace moltrax {

// Between the invoice review and the windows that open it (the service manager for a new service file, the
// costs of the service file that is open): the opener says what the reading is for before it shows the review,
// and once the review has closed finds in `used` what the rider took with Use; after Cancel it is empty.
struct InvoiceReview {
    enum class Purpose { NewServiceFile, ServiceCosts };

    struct Used {
        QString invoice;      // the file that was read: the record's receipt
        ServiceRecord record; // the service manager's boxes and ticks, texts as stored
        // Parts, labour and other as the invoice lists them, then its tax; their service file is the opener's to
        // give, since a new service file has no name yet.
        std::vector<ServiceCostLine> lines;
    };

    Purpose purpose = Purpose::NewServiceFile;
    // The service file the costs are for, shown in the review's title; empty for a new one.
    QString serviceFile;
    // The invoice dialog's folder and filter persist between readings.
    FileDialog cdlInvoice;
    std::optional<Used> used;

    // Lines read off an invoice into a new service file that is not saved yet: the costs of that file, opened
    // before the save, show them to be saved there, and say so once they were.
    struct UnsavedLines {
        QString serviceFile;
        std::vector<ServiceCostLine> lines;
        bool saved = false;
    };
    std::optional<UnsavedLines> unsavedLines;
};

} // namespace moltrax
