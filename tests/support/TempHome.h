#pragma once

#include <QTemporaryDir>

#include <filesystem>

namespace moltrax::testing {

// A fresh home folder for one test: the Moltrax folder and the working folder both live in it.
class TempHome {
public:
    TempHome();
    ~TempHome();

    std::filesystem::path path() const;
    std::filesystem::path moltrax() const; // the Moltrax folder in the documents folder
    std::filesystem::path work() const;    // the working folder at the start of the test

private:
    QTemporaryDir dir;
    QByteArray oldHome;
    std::filesystem::path oldWorking;
};

} // namespace moltrax::testing
