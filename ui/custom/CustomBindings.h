/*
 * Two constant tables tie numbered fields of the project file to text boxes of the customization
 * window. A start entry points at the ProjectRecord string it stands for, while a custom entry has
 * no such pointer and is known by its position alone: index 0 is field 8, index 10 is field 18 and
 * index 47 is field 55. frmCustom declares its box arrays with the same lengths and order, so one
 * index finds both a box and its entry. Fields 6 and 7 appear in neither table.
 */
#pragma once

#include "core/model/projects/ProjectFile.h"

#include <array>
#include <string>

namespace moltrax {

// One of fields 1 to 5 of the project file and the read-only box of the start panel that shows it.
struct StartBinding {
    // Distinct across both tables, since the boxes share one window: the year here is txtTheYear,
    // while the engine's year is txtYeard.
    const char *box;
    const char *caption;     // the label to its left
    const char *initialText; // shown until the first activation that reads a project file
    // A pointer to a member, not to a string: it needs a record to act on, as in record.*field, so
    // one loop can treat the five fields alike. It fits only members of type std::string.
    std::string ProjectRecord::*field;
};

// The order is that of the file and of frmCustom's startBoxes. Index 3, for example, is field 4:
// txtDatePurchased, paired with ProjectRecord::bought. A sixth row needs both array sizes raised.
inline constexpr std::array<StartBinding, 5> startBindings = {{
    {"txtTheYear", "Year:", "Year", &ProjectRecord::year},
    {"txtTheMake", "Make:", "Make", &ProjectRecord::make},
    {"txtModel", "Model:", "Model", &ProjectRecord::model},
    {"txtDatePurchased", "Date Purchased:", "Date Purchased", &ProjectRecord::bought},
    {"txtDateSold", "Date Sold:", "Date Sold", &ProjectRecord::sold},
}};

// One custom field of the project file and the customization window's text box that holds its whole text.
struct CustomBinding {
    // Part of no lookup by number: the field number follows from the row's place in
    // customBindings, so a row inserted in the middle would shift the fields of the rows after it.
    const char *box;
    // Not unique, so it cannot identify an entry: "Type:" stands at fields 26, 29 and 49, once
    // each for painting, frame and forks.
    const char *caption;     // the label to its left
    // Usually the caption without its colon, but not derivable from it: field 51 has the caption
    // "Make:" and starts as "Wheel Make", and the multi-line entries start empty.
    const char *initialText; // shown until the first activation that reads a project file
    // Rows with three values take this default. Fields 27, 33, 50 and 55 set it, which is why
    // customBoxes holds QWidget pointers where startBoxes can hold QLineEdit pointers.
    bool multiLine = false;  // a multi-line box with a scroll bar; its text may hold line breaks
};

// Fields 8 to 55, in file order: engine, painting, frame, accessories, forks, wheels.
inline constexpr std::array<CustomBinding, projectCustomFieldCount> customBindings = {{
    {"txtYeard", "Year:", "Year"},                                         // 8
    {"txtModeld", "Model:", "Model"},                                      // 9
    {"txtIgnition", "Ignition:", "Ignition"},                              // 10
    {"txtDisplacement", "Displacement:", "Displacement"},                  // 11
    {"txtLowerEnd", "Lower End:", "Lower End"},                            // 12
    {"txtBalancing", "Balancing:", "Balancing"},                           // 13
    {"txtPistons", "Pistons:", "Pistons"},                                 // 14
    {"txtHeads", "Heads:", "Heads"},                                       // 15
    {"txtCam", "Cam:", "Cam"},                                             // 16
    {"txtLifters", "Lifters:", "Lifters"},                                 // 17
    {"txtCarbs", "Carb(s):", "Carb(s)"},                                   // 18
    {"txtAirCleaner", "Air Cleaner:", "Air Cleaner"},                      // 19
    {"txtPipes", "Pipes:", "Pipes"},                                       // 20
    {"txtTransmission", "Transmission:", "Transmission"},                  // 21
    {"txtShifting", "Shifting:", "Shifting"},                              // 22
    {"txtMolding", "Molding:", "Molding"},                                 // 23
    {"txtPainter", "Painter:", "Painter"},                                 // 24
    {"txtColor", "Color:", "Color"},                                       // 25
    {"txtPaintType", "Type:", "Type"},                                     // 26
    {"txtSpecialPaint", "Special Paint:", "", true},                       // 27
    {"txtYearMake", "Year/Make:", "Year/Make"},                            // 28
    {"txtType", "Type:", "Type"},                                          // 29
    {"txtRake", "Rake:", "Rake"},                                          // 30
    {"txtStretch", "Stretch:", "Stretch"},                                 // 31
    {"txtShocks", "Shocks:", "Shocks"},                                    // 32
    {"txtModifications", "Modifications:", "", true},                      // 33
    {"txtHandlebars", "Handelbars:", "Handelbars"},                        // 34
    {"txtRisers", "Risers:", "Risers"},                                    // 35
    {"txtHandlebarControls", "Handlebar Controls:", "Handlebar Controls"}, // 36
    {"txtFenders", "Fenders:", "Fenders"},                                 // 37
    {"txtHeadlight", "Headlight:", "Headlight"},                           // 38
    {"txtTaillight", "Taillight:", "Taillight"},                           // 39
    {"txtPegs", "Pegs:", "Pegs"},                                          // 40
    {"txtFootControls", "Foot Controls:", "Foot Controls"},                // 41
    {"txtElectrics", "Electrics:", "Electrics"},                           // 42
    {"txtGasTank", "Gas Tank:", "Gas Tank"},                               // 43
    {"txtOilTank", "Oil Tank:", "Oil Tank"},                               // 44
    {"txtPrimary", "Primary:", "Primary"},                                 // 45
    {"txtSeat", "Seat:", "Seat"},                                          // 46
    {"txtCoilCover", "Coil Cover:", "Coil Cover"},                         // 47
    {"txtGrips", "Grips:", "Grips"},                                       // 48
    {"txtForksType", "Type:", "Type"},                                     // 49
    {"txtForksBuilder", "Builder:", "", true},                             // 50
    {"txtWheelMake", "Make:", "Wheel Make"},                               // 51
    {"txtHub", "Hub:", "Hub"},                                             // 52
    {"txtWheelSize", "Size:", "Size"},                                     // 53
    {"txtTires", "Tires:", "Tires"},                                       // 54
    {"txtBrakes", "Brakes:", "", true},                                    // 55
}};

} // namespace moltrax
