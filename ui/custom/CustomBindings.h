#pragma once

#include "core/model/ProjectFile.h"

#include <array>

namespace moltrax {

// One custom field of the project file and the customization window's text box that holds its whole text.
struct CustomBinding {
    const char *box;
    bool multiLine = false; // a multi-line box with a scroll bar; its text may hold line breaks
};

// Fields 8 to 55, in file order: engine, painting, frame, accessories, forks, wheels.
inline constexpr std::array<CustomBinding, projectCustomFieldCount> customBindings = {{
    {"txtYeard"},               // 8
    {"txtModeld"},              // 9
    {"txtIgnition"},            // 10
    {"txtDisplacement"},        // 11
    {"txtLowerEnd"},            // 12
    {"txtBalancing"},           // 13
    {"txtPistons"},             // 14
    {"txtHeads"},               // 15
    {"txtCam"},                 // 16
    {"txtLifters"},             // 17
    {"txtCarbs"},               // 18
    {"txtAirCleaner"},          // 19
    {"txtPipes"},               // 20
    {"txtTransmission"},        // 21
    {"txtShifting"},            // 22
    {"txtMolding"},             // 23
    {"txtPainter"},             // 24
    {"txtColor"},               // 25
    {"txtPaintType"},           // 26
    {"txtSpecialPaint", true},  // 27
    {"txtYearMake"},            // 28
    {"txtType"},                // 29
    {"txtRake"},                // 30
    {"txtStretch"},             // 31
    {"txtShocks"},              // 32
    {"txtModifications", true}, // 33
    {"txtHandlebars"},          // 34
    {"txtRisers"},              // 35
    {"txtHandlebarControls"},   // 36
    {"txtFenders"},             // 37
    {"txtHeadlight"},           // 38
    {"txtTaillight"},           // 39
    {"txtPegs"},                // 40
    {"txtFootControls"},        // 41
    {"txtElectrics"},           // 42
    {"txtGasTank"},             // 43
    {"txtOilTank"},             // 44
    {"txtPrimary"},             // 45
    {"txtSeat"},                // 46
    {"txtCoilCover"},           // 47
    {"txtGrips"},               // 48
    {"txtForksType"},           // 49
    {"txtForksBuilder", true},  // 50
    {"txtWheelMake"},           // 51
    {"txtHub"},                 // 52
    {"txtWheelSize"},           // 53
    {"txtTires"},               // 54
    {"txtBrakes", true},        // 55
}};

} // namespace moltrax
